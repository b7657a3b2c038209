// Reading the remote node out of a pipe queue's destination, and the
// machine name such a node stands for. Free of windows.h.
#pragma once

#include <cstddef>

// Writes the node of a destination into node (always terminated):
//  "QUEUE@NODE"     -> "NODE" (everything after the first at sign);
//  "\\NODE\QUEUE"   -> "\\NODE" (the two backslashes kept, up to the next one).
// Returns 1 for either form. A destination of neither form, or a node that
// does not fit the buffer, leaves node empty and returns 0.
int node_from_destination(const char *destination, char *node, size_t node_size);

// The machine name of a node: without the (at most two) leading backslashes
// that a node taken from a destination written as \\NODE\QUEUE keeps.
const char *machine_of_node(const char *node);
