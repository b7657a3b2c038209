// The system's text for an error code as trellis's messages quote it: without
// the line end FormatMessage puts after it.
#pragma once

#include <windows.h>

#include <string>

std::string system_text(DWORD code);
