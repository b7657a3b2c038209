/*
 * Both functions fold through fold_ascii, and the search is a plain scan that runs the bounded
 * comparison at each possible start.
 */
#include "common/text_compare.h"

#include <cstring>

int equal_nocase_n(const char *a, const char *b, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        char ca = fold_ascii(a[i]);
        if (ca != fold_ascii(b[i]))
            return 1;
        // The folded characters are equal here, so both texts end together.
        if (ca == '\0')
            return 0;
    }
    return 0;
}

int find_nocase(const char *pattern, const char *text)
{
    size_t pattern_length = strlen(pattern);
    size_t text_length = strlen(text);
    if (pattern_length > text_length)
        return -1;
    // The first condition keeps an empty text from matching an empty pattern, which gives -1.
    for (size_t i = 0; i < text_length && i + pattern_length <= text_length; i++) {
        if (equal_nocase_n(pattern, text + i, pattern_length) == 0)
            return (int)i;
    }
    return -1;
}
