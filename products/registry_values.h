// Registry value data as the program reads it: texts that need not end with
// a NUL, and 4-byte numbers. No Windows calls; the type numbers are the
// registry's own.
#pragma once

#include <cstddef>
#include <cstdint>

const unsigned long REGISTRY_TEXT = 1;             // REG_SZ
const unsigned long REGISTRY_EXPANDABLE_TEXT = 2;  // REG_EXPAND_SZ
const unsigned long REGISTRY_BINARY = 3;           // REG_BINARY
const unsigned long REGISTRY_NUMBER = 4;           // REG_DWORD, little-endian

// 1 for the two text types.
int registry_type_is_text(unsigned long type);

// The length bytes of data as a terminated text in text (size bytes), cut
// to size - 1 bytes. Returns the number of bytes kept.
size_t registry_text(const unsigned char *data, size_t length, char *text, size_t size);

// 1 with the number when the data is exactly 4 bytes of a number or binary
// value; 0, number untouched, otherwise.
int registry_number(unsigned long type, const unsigned char *data, size_t length, uint32_t *number);
