// The system's own text for an error code, for messages that give a reason.
#pragma once

#include <windows.h>

#include <cstddef>

// The text of error, without its closing line break; "system error <n>"
// when the system has no text for it.
void system_error_text(DWORD error, char *text, size_t size);
