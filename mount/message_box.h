// The library's one call into the window system, the unmount failure's
// box, reaching user32.dll only when a box is shown: trellis loads
// zynmount.dll at the start of every run, and a run without windows must
// not load user32.dll for it.
#pragma once

#include <windows.h>

// MessageBoxA, with user32.dll loaded from the system directory at the
// first box. When it cannot be had, the box's caption and text go to
// standard output instead, as in a batch job, and the answer is IDOK.
int WINAPI show_message_box(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
