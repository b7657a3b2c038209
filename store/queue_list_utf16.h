// queue.lst saved as UTF-16 text (as some editors save "Unicode"), read as
// the text it is: its characters in the system's ANSI code page, the 8-bit
// text the line judging reads.
#pragma once

#include <cstddef>

// The text of the size bytes at data, which begin with a UTF-16 byte-order
// mark (FF FE little-endian, FE FF big-endian), without the mark, in a heap
// block of length bytes that the caller frees. Null, with reason saying
// why, when the text cannot be had whole in the ANSI code page: an odd
// number of bytes, a character the code page has no place for, a NUL.
char *queue_list_utf16_text(const char *data, size_t size, size_t *length, char *reason,
                            size_t reason_size);
