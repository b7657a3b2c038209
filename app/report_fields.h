// One line of the tab-separated reports of -list, -apply, -sync and -check:
// fields joined by a tab, an empty field written as "-" (so that cmd's
// "for /f", which merges adjacent tabs, still counts every field), and any
// control character of a field (a tab or a line end in a text the batch
// service gave) written as a blank, so that a field never splits a line.
// Free of windows.h.
#pragma once

#include <cstddef>

const char EMPTY_FIELD[] = "-";

// Appends value as the next field of line (size bytes, terminated). A field
// that does not fit is cut at the end of the line, which stays terminated.
void append_field(char *line, size_t size, const char *value);
