// What a user sees of a dialog's controls: texts, states and combo entries,
// read through window messages that cross process boundaries, so that the
// in-process dialog tests and the end-to-end driver read them alike.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Wide text as the ANSI code page.
std::string ansi_text(const wchar_t *wide);

// Text of any window of any process (WM_GETTEXT, as the ANSI code page); ""
// when the window does not answer within a few seconds.
std::string window_text(HWND window);

bool control_enabled(HWND dialog, int id);
bool control_visible(HWND dialog, int id);
bool control_checked(HWND dialog, int id);
std::string control_text(HWND dialog, int id);
std::vector<std::string> combo_entries(HWND dialog, int id);
// The text of the selected entry, "" when none is selected.
std::string combo_selection(HWND dialog, int id);
