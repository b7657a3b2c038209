// Judging the lines of queue.lst and filling queue_config from them, one
// piece at a time. Free of windows.h; queue_list_bytes cuts a file's bytes
// into the pieces.
#pragma once

#include <cstddef>

#include "store/config_state.h"

// A line is taken in pieces of at most QUEUE_LIST_LINE_SIZE - 1 characters,
// line end included; a longer physical line is judged piece by piece.
const int QUEUE_LIST_LINE_SIZE = 132;

struct QueueListReadState {
    // The current section's catalogue entry; null for no product, as before
    // the first header.
    const ProductEntry *entry;
    // By product index: the slots of the products that lines changed, not
    // yet in queue_config.
    bool loaded[PRODUCT_COUNT];
    NodeSlots nodes[PRODUCT_COUNT];
    int32_t overwrite[PRODUCT_COUNT][MAX_QUEUE_SLOTS];
};

// No current product, nothing changed yet.
void begin_queue_list_read(QueueListReadState *state);

// Judges one piece of length bytes, which may hold NUL bytes. Its effect
// reaches queue_config at finish_queue_list_read.
void judge_queue_list_line(QueueListReadState *state, const char *line, size_t length);

// Puts what the last lines changed into queue_config, and marks the
// products they changed in queue_list_named.
void finish_queue_list_read(QueueListReadState *state);

// Removes control characters (codes 0 to 31 and 127) from the end of text;
// a null pointer does nothing.
void trim_trailing_controls(char *text);
