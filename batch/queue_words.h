// What a queue is, in the words every message and row uses: "pipe queue to
// <node>" or "local batch queue", as a phrase without its article, so that
// each caller keeps its own sentence ("It is a %s.").
#pragma once

#include <cstddef>

// The words beyond the node or entry: a buffer of the node's or entry's size
// and this many more holds the whole phrase.
const size_t QUEUE_WORDS_MORE = 32;

// "pipe queue to <node>" when node is not empty (a node, or the destination
// a described queue gives); otherwise "local batch queue", followed by
// " (<entry>)" when entry is not null. Cut to size.
void queue_words(const char *node, const char *entry, char *text, size_t size);
