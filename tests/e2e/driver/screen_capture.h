// Pictures of a program's windows for the run command's record of each step
// and for the README's picture of the main dialog, saved as BMP files (the
// scripts turn them into PNG).
#pragma once

#include <windows.h>

#include <string>

// The smallest rectangle that holds every visible top-level window of the
// process (its dialog and any box over it), cut to the screen. False when
// the process shows no window or the picture cannot be written.
bool save_program_bmp(const std::string &path, DWORD process_id);
