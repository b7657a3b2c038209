// Centring of the program's dialogs on their reference window (the parent,
// or the desktop for a dialog without one), and the dialog procedure of the
// two small modeless windows: the retrieving window and the progress window.
#pragma once

#include <windows.h>

// Moves the window, keeping its size and without activating it, to the
// middle of its reference window.
void centre_window(HWND window);

// Centres the window on WM_INITDIALOG; answers 0 to every message.
INT_PTR CALLBACK centre_dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
