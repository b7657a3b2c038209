// Cutting the bytes of queue.lst into the pieces the line judging takes:
// the file is read in binary, a carriage return before a line feed is
// dropped as a text-mode read drops it, and no byte (Ctrl-Z, NUL) ends the
// file early. Free of windows.h, for the host build and the fuzz target.
#pragma once

#include <cstddef>
#include <cstdio>

#include "store/queue_list_lines.h"

struct QueueListSplitter {
    QueueListReadState judge;
    char line[QUEUE_LIST_LINE_SIZE];
    size_t used;
    bool carriage_return;  // held back until the next byte shows whether it ends a line
};

void begin_queue_list_bytes(QueueListSplitter *splitter);
// Takes the next bytes of the file, in blocks of any size.
void feed_queue_list_bytes(QueueListSplitter *splitter, const char *data, size_t size);
// Judges the last piece and puts what it changed into queue_config.
void finish_queue_list_bytes(QueueListSplitter *splitter);

// Applies every line of the bytes to queue_config, without resetting it first.
void read_queue_list_bytes(const char *data, size_t size);

// The two readers below are for the tests and the host benchmark, which
// feed queue.lst from a stream or a path; the program itself reads through take_queue_list_snapshot (store/
// queue_list_snapshot.h), which keeps the bytes for the save.

// The same for an open stream, whatever its mode.
void read_queue_list_stream(FILE *file);

// Resets queue_config and fills it from the file at path; a file that cannot
// be opened leaves the reset state.
void read_queue_list_file(const char *path);
