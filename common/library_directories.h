// The directories in which the suite's libraries are looked for, in order:
// the program's own directory, the system directory, the Windows directory,
// then each absolute entry of PATH. The current directory is never among
// them, since it can be a project's network drive. Free of windows.h.
#pragma once

#include <cstddef>

const int MAX_LIBRARY_DIRECTORIES = 48;
const size_t LIBRARY_DIRECTORY_SIZE = 260;

struct LibraryDirectories {
    int count;
    char dir[MAX_LIBRARY_DIRECTORIES][LIBRARY_DIRECTORY_SIZE];
};

// Fills out from the three directories and the value of PATH (any of them
// may be null or empty). Entries that are empty, not absolute, too long for
// a slot or already listed (letter case ignored, a trailing separator too)
// are left out; once the table is full the rest is left out.
void library_directories(const char *program_dir, const char *system_dir, const char *windows_dir,
                         const char *path, LibraryDirectories *out);

// dir and name joined by one backslash into full (always terminated).
// Returns 1 when the whole path fitted, 0 when it did not (full then empty).
int library_path(const char *dir, const char *name, char *full, size_t size);
