// Judging the lines of queue.lst and filling queue_config from them, on a
// given stream or path. Free of windows.h; read_queue_list wraps it with the
// path from locate_queue_list.
#pragma once

#include <cstdio>

#include "store/config_state.h"

// A line is taken in pieces of at most QUEUE_LIST_LINE_SIZE - 1 characters,
// line end included; a longer physical line is judged piece by piece.
const int QUEUE_LIST_LINE_SIZE = 132;

struct QueueListReadState {
    ProductCode product;        // the current section; no product before the first header
    const ProductEntry *entry;  // its catalogue entry, null for no product
    ProductCode loaded;         // the product whose slots the arrays hold
    bool changed;               // the arrays hold changes not yet in queue_config
    NodeSlots nodes;
    int32_t overwrite[MAX_QUEUE_SLOTS];
};

// No current product, empty nodes, overwrite flags 1.
void begin_queue_list_read(QueueListReadState *state);

// Judges one piece (NUL-terminated, may be changed in place). Its effect
// reaches queue_config at the next header or at finish_queue_list_read.
void judge_queue_list_line(QueueListReadState *state, char *line);

// Puts what the last lines changed into queue_config.
void finish_queue_list_read(QueueListReadState *state);

// Applies every line of the stream to queue_config, without resetting it first.
void read_queue_list_stream(FILE *file);

// Resets queue_config and fills it from the file at path; a file that cannot
// be opened leaves the reset state.
void read_queue_list_file(const char *path);
