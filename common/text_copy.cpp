/*
 * Copies byte by byte, holding one byte back for the terminator: size 4 turns "abcd" into "abc"
 * and returns 0.
 */
#include "common/text_copy.h"

int copy_text(char *dst, size_t size, const char *src)
{
    if (size == 0)
        return src == nullptr || *src == '\0';
    size_t i = 0;
    if (src != nullptr) {
        for (; src[i] != '\0' && i + 1 < size; i++)
            dst[i] = src[i];
    }
    dst[i] = '\0';
    return src == nullptr || src[i] == '\0';
}
