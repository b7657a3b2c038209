// The directory trellis.exe itself lies in: where the libraries it ships
// with, and first of all the suite's, are looked for.
#pragma once

#include <cstddef>

// The program's file name without its last component, ending with its
// backslash; "" when the name cannot be had whole in size bytes.
void program_directory(char *dir, size_t size);
