/*
 * Turns raw registry bytes into a bounded string or a 32-bit number, relying on the given length,
 * not on a terminator.
 */
#include "products/registry_values.h"

#include <cstring>

int registry_type_is_text(unsigned long type)
{
    return type == REGISTRY_TEXT || type == REGISTRY_EXPANDABLE_TEXT;
}

size_t registry_text(const unsigned char *data, size_t length, char *text, size_t size)
{
    if (size == 0)
        return 0;
    // One byte is kept for the NUL: with size 4, a length of 3 fits whole and 5 is cut to 3.
    size_t kept = length < size ? length : size - 1;
    memcpy(text, data, kept);
    text[kept] = '\0';
    return kept;
}

int registry_number(unsigned long type, const unsigned char *data, size_t length, uint32_t *number)
{
    if (length != sizeof(uint32_t) || (type != REGISTRY_NUMBER && type != REGISTRY_BINARY))
        return 0;
    *number = (uint32_t)data[0] | (uint32_t)data[1] << 8 | (uint32_t)data[2] << 16 |
              (uint32_t)data[3] << 24;
    return 1;
}
