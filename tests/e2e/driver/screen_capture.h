// Pictures of the screen for the run command's record of each step and for
// the README's picture of the main dialog, saved as BMP files (the scripts
// turn them into PNG).
#pragma once

#include <windows.h>

#include <string>

// The whole screen, or only the window's rectangle when a window is given.
bool save_screen_bmp(const std::string &path, HWND window);
