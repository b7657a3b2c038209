// Texts compared with the letter case of ASCII letters ignored; other bytes
// compare exactly, whatever the code page. Free of windows.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// c with the letters a to z upper-cased: the one case folding of the program.
inline char fold_ascii(char c)
{
    return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
}

// 0 when the first n characters of a and b are equal once folded; non-zero
// otherwise. Texts that both end before n compare equal; a text that ends
// before the other compares unequal.
int equal_nocase_n(const char *a, const char *b, size_t n);

// 0-based position of the first occurrence of pattern in text, letters
// compared without regard to case; -1 when there is none (an empty pattern
// is found at 0 of a non-empty text).
int find_nocase(const char *pattern, const char *text);

// 1 when the a_length bytes of a and the b_length bytes of b are the same
// once folded; the bytes may hold NUL, which is compared like any other.
// Inline: the queue.lst reader compares every key with it.
inline int same_nocase(const char *a, size_t a_length, const char *b, size_t b_length)
{
    if (a_length != b_length)
        return 0;
    // Most keys are written as the catalogue writes them: bytes that are
    // equal need no folding, and are compared four at a time.
    size_t i = 0;
    for (; i + 4 <= a_length; i += 4) {
        uint32_t a_word;
        uint32_t b_word;
        memcpy(&a_word, a + i, 4);
        memcpy(&b_word, b + i, 4);
        if (a_word != b_word)
            break;
    }
    for (; i < a_length; i++) {
        if (a[i] != b[i] && fold_ascii(a[i]) != fold_ascii(b[i]))
            return 0;
    }
    return 1;
}
