// Keys and values of HKEY_LOCAL_MACHINE as the program reads them: whether
// a key is there, one value of a key, and the entries of an open key.
#pragma once

#include <windows.h>

// 1 when HKLM\<key> opens for KEY_QUERY_VALUE, else 0.
int hklm_key_exists(const char *key);

// What read_hklm_value found.
const int HKLM_KEY_MISSING = -1;   // the key does not open for reading values
const int HKLM_VALUE_MISSING = 0;  // the key opens; the value is missing or larger than *size
const int HKLM_VALUE_READ = 1;

// Reads the value name of HKLM\<key> into data (*size bytes; on return the
// bytes read) and its type into *type (type may be null).
int read_hklm_value(const char *key, const char *name, DWORD *type, BYTE *data, DWORD *size);

// What an enumeration of an open key walks over.
enum RegistryEntryKind {
    REGISTRY_SUBKEYS,
    REGISTRY_VALUES,
};

// The entry at index of the open key: its name into name (name_size bytes)
// and, for a value, its bytes into data (*data_size bytes; on return the
// bytes there are; data may be null for subkeys). Answers the system's
// status: ERROR_NO_MORE_ITEMS past the last entry, ERROR_MORE_DATA when the
// name or the value does not fit.
LONG registry_entry(HKEY key, RegistryEntryKind kind, DWORD index, char *name, size_t name_size,
                    BYTE *data, DWORD *data_size);
