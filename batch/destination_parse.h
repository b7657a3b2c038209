// Reading the remote node out of a pipe queue's destination, and the
// case-blind text comparisons it rests on. Free of windows.h.
#pragma once

#include <cstddef>

// Writes the node of a destination into node (always terminated):
//  "QUEUE@NODE"     -> "NODE" (everything after the first at sign);
//  "\\NODE\QUEUE"   -> "\\NODE" (the two backslashes kept, up to the next one).
// Returns 1 for either form. A destination of neither form, or a node that
// does not fit the buffer, leaves node empty and returns 0.
int node_from_destination(const char *destination, char *node, size_t node_size);

// 0-based position of the first occurrence of pattern in text, letters
// compared without regard to case; -1 when there is none (an empty pattern
// is found at 0 of a non-empty text).
int find_nocase(const char *pattern, const char *text);

// 0 when the first n characters of a and b are equal once the letters a to z
// are upper-cased; non-zero otherwise. Texts that both end before n compare
// equal; a text that ends before the other compares unequal.
int equal_nocase_n(const char *a, const char *b, size_t n);
