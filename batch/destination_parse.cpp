/*
 * Cuts the node out of a destination in either of its two written forms, and strips a node's
 * leading backslashes to give the bare machine name.
 */
#include "batch/destination_parse.h"

#include <cstring>

#include "common/text_compare.h"
#include "common/text_copy.h"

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
    // Two backslashes were found, so index 2 is at worst the terminator. For \\SRV1\Q the loop
    // stops at 6, and the node needs 7 bytes.
    while (destination[end] != '\0' && destination[end] != '\\')
        end++;
    if (end + 1 > node_size)
        return 0;
    memcpy(node, destination, end);
    node[end] = '\0';
    return 1;
}

const char *machine_of_node(const char *node)
{
    for (int i = 0; i < 2 && node[0] == '\\'; i++)
        node++;
    return node;
}
