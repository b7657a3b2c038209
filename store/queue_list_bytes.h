// Cutting the bytes of queue.lst into the pieces the line judging takes:
// the file is read in binary, a carriage return before a line feed is
// dropped as a text-mode read drops it, and no byte (Ctrl-Z, NUL) ends the
// file early. A UTF-8 byte-order mark at the start is skipped; a file that
// starts with a UTF-16 one is not judged here at all (its text has to be
// had in the ANSI code page first). Free of windows.h, for the host build
// and the fuzz target.
#pragma once

#include <cstddef>
#include <cstdio>

#include "store/queue_list_lines.h"

enum QueueListByteOrder {
    QUEUE_LIST_NO_MARK,
    QUEUE_LIST_UTF8_MARK,     // EF BB BF
    QUEUE_LIST_UTF16LE_MARK,  // FF FE
    QUEUE_LIST_UTF16BE_MARK,  // FE FF
};

// Room for the longest byte-order mark.
const int QUEUE_LIST_MARK_SIZE = 3;

struct QueueListSplitter {
    QueueListReadState judge;
    char line[QUEUE_LIST_LINE_SIZE];
    size_t used;
    bool carriage_return;  // held back until the next byte shows whether it ends a line
    // The first bytes, held until they show whether they are a mark.
    char opening[QUEUE_LIST_MARK_SIZE];
    size_t opening_used;
    bool opening_judged;
    bool utf16;  // the file starts with a UTF-16 mark: nothing of it is judged
};

// The byte-order mark the whole content begins with.
QueueListByteOrder queue_list_byte_order(const char *data, size_t size);

void begin_queue_list_bytes(QueueListSplitter *splitter);
// The same for bytes that are text already (a UTF-16 file's text in the
// ANSI code page): no byte-order mark is looked for at their start.
void begin_queue_list_text(QueueListSplitter *splitter);
// Takes the next bytes of the file, in blocks of any size.
void feed_queue_list_bytes(QueueListSplitter *splitter, const char *data, size_t size);
// Judges the last piece and puts what it changed into queue_config.
void finish_queue_list_bytes(QueueListSplitter *splitter);

// Applies every line of the bytes to queue_config, without resetting it first.
void read_queue_list_bytes(const char *data, size_t size);

// The two readers below are for the tests and the host benchmark, which
// feed queue.lst from a stream or a path; the program itself reads through
// take_whole_queue_list_snapshot (store/queue_list_whole_read.h), which
// keeps the bytes for the save.

// The same for an open stream, whatever its mode.
void read_queue_list_stream(FILE *file);

// Resets queue_config and fills it from the file at path; a file that cannot
// be opened leaves the reset state.
void read_queue_list_file(const char *path);
