// Whether a directory text names one place whatever the current directory
// and drive are. Free of windows.h.
#pragma once

// A backslash or a slash: either separates the parts of a path.
inline bool is_separator(char c)
{
    return c == '\\' || c == '/';
}

// 1 for "X:\..." or "X:/..." (a drive letter, a colon and a separator) and
// for "\\server\..." (a network path); 0 for everything else, the empty
// text, "X:dir" (relative to drive X's current directory) and "\dir"
// (relative to the current drive) included.
int is_absolute_directory(const char *dir);
