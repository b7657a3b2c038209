// What a user does to a dialog's controls, from another process: clicks,
// picks in combo boxes, typing into a combo's edit field and moving the
// focus on. What the user sees of them is read by
// tests/support/control_readers.h.
#pragma once

#include <windows.h>

#include <string>

#include "tests/e2e/driver/user_actions.h"

// BM_CLICK: the button takes the focus first, as under the mouse.
Settled click_control(ScreenUser *user, HWND dialog, int id);
// A pick from a combo box's list: the new selection, then the notifications
// that the pick sends (CBN_SELCHANGE, and CBN_SELENDOK when asked for).
Settled pick_combo_entry(ScreenUser *user, HWND dialog, int id, int position, bool send_selendok);
// Focus into the combo's edit field and the text typed there (WM_SETTEXT).
Settled type_into_combo(ScreenUser *user, HWND dialog, int id, const std::string &text);
// The focus to the next control, as the Tab key moves it.
Settled move_focus_on(ScreenUser *user, HWND dialog);
