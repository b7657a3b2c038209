#include "batch/destination_parse.h"

#include <cstring>

#include "common/text_copy.h"

namespace {

char upper_ascii(char c)
{
    return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
}

}  // namespace

int equal_nocase_n(const char *a, const char *b, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        char ca = upper_ascii(a[i]);
        if (ca != upper_ascii(b[i]))
            return 1;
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
    for (size_t i = 0; i < text_length && i + pattern_length <= text_length; i++) {
        if (equal_nocase_n(pattern, text + i, pattern_length) == 0)
            return (int)i;
    }
    return -1;
}

int node_from_destination(const char *destination, char *node, size_t node_size)
{
    if (node_size == 0)
        return 0;
    node[0] = '\0';
    int at = find_nocase("@", destination);
    if (at >= 0) {
        if (copy_text(node, node_size, destination + at + 1))
            return 1;
        node[0] = '\0';
        return 0;
    }
    if (find_nocase("\\\\", destination) < 0)
        return 0;
    // The first two characters, then up to the next backslash.
    size_t end = 2;
    while (destination[end] != '\0' && destination[end] != '\\')
        end++;
    if (end + 1 > node_size)
        return 0;
    memcpy(node, destination, end);
    node[end] = '\0';
    return 1;
}
