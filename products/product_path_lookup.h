// The installation directory of the suite's shell ("ZY_SHELL") or of ZYN2D,
// from the "PathName" of the product's key, without showing anything.
#pragma once

#include <cstddef>

const int PATH_NAME_SIZE = 1024;

// 1 with the directory in dir. A key that does not open leaves dir as it was;
// a key without "PathName", or whose "PathName" is empty or not an absolute
// directory, empties it. Those answer 0.
int product_path_lookup(const char *product_name, char *dir, size_t dir_size);
