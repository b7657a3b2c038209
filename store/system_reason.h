// The system's own words for an error code, as the boxes about queue.lst
// give them.
#pragma once

#include <windows.h>

#include <cstddef>

// The text of code without its line end; "error N" when the system has none.
void system_reason(DWORD code, char *reason, size_t size);
