// Completes a directory text with a trailing separator so that a file name
// can be appended to it. Free of windows.h.
#pragma once

#include <cstddef>

// The separator is a backslash when the text holds one anywhere, else a
// slash. An empty text stays empty, so that a name appended to it names a
// file in the current directory rather than in the root.
void dir_with_separator(const char *dir, char *out, size_t out_size);
