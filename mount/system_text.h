// The system's own text for an error code, and the network provider's text
// of its last extended error.
#pragma once

#include <windows.h>

#include <cstddef>

// Empty when the system has no text for the code.
void system_error_text(DWORD code, char *text, size_t size);

// The provider's error text and name (256 bytes each) after status 1208.
void provider_error_text(char *error_text, char *provider);
