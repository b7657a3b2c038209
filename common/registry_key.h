// Keys and values of HKEY_LOCAL_MACHINE as the program reads them: whether
// a key is there, and one value of a key.
#pragma once

#include <windows.h>

// 1 when HKLM\<key> opens for KEY_QUERY_VALUE, else 0.
int hklm_key_exists(const char *key);

// What read_hklm_value found.
const int HKLM_KEY_MISSING = -1;  // the key does not open for reading values
const int HKLM_VALUE_MISSING = 0;  // the key opens; the value is missing or larger than *size
const int HKLM_VALUE_READ = 1;

// Reads the value name of HKLM\<key> into data (*size bytes; on return the
// bytes read) and its type into *type (type may be null).
int read_hklm_value(const char *key, const char *name, DWORD *type, BYTE *data, DWORD *size);
