// Which products of the suite are installed on this workstation: the
// installation key's "PathName", the ZYN2D release rule, and the product's
// executable under that directory. Read afresh on every call.
#pragma once

#include <windows.h>

#include <cstddef>

#include "common/product_catalogue.h"

// Buffers for value names and data of the installation keys.
const int REG_TEXT_SIZE = 256;
const int VERSION_TEXT_SIZE = 1024;
// Directory and tested path: room for a 255-character directory and more.
const int PRODUCT_PATH_SIZE = 600;

// 1 when the product is installed, 0 otherwise or for a code without a row.
int product_installed(ProductCode code);

// 1 with the value's data (terminated) in data, and its size in bytes in
// *data_size (on entry: the size of data), when the key under
// HKEY_LOCAL_MACHINE has a value of exactly this name. The walk over the
// key's values stops at the first value that does not fit 256-byte buffers.
int reg_find_value(const char *key_path, const char *value_name, char *data, DWORD *data_size);

// Appends a backslash unless the text already ends with one.
void dir_add_backslash(char *dir, size_t dir_size);

// 1 when "<dir>bin\<executable>" exists; the tested path is left in path.
// A directory that does not begin with a backslash is first looked up as the
// name of an environment variable, whose value then replaces it.
int product_exe_present(const char *dir, const char *executable, char *path, size_t path_size);

// 1 when the product's "Version" is at least the suite's release (6).
int product_version_ok(const char *product_name);

// Reads a value of "SOFTWARE\Quorvantis\<product>\CurrentVersion"; 1 on success.
int read_current_version(const char *value_name, const char *product_name, char *out,
                         size_t out_size);
