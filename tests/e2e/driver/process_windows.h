// The windows of one process as another process sees them: its top-level
// windows by caption and its message boxes. The texts of windows are read
// by tests/support/control_readers.h.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A top-level window's caption as the system keeps it: readable even while
// the window's thread is busy and answers no message.
std::string window_caption(HWND window);
std::string class_name(HWND window);

// Visible top-level windows of the process.
std::vector<HWND> visible_windows(DWORD process_id);
// The visible top-level window of the process with exactly this caption.
HWND find_visible_window(DWORD process_id, const std::string &caption);

// A message box: a top-level dialog (#32770) holding the static 0xFFFF
// with its text and at least one push button.
bool is_message_box(HWND window);
HWND find_message_box(DWORD process_id);
std::string message_box_text(HWND box);

// Milliseconds since an arbitrary start, for waiting loops.
DWORD now_ms();
