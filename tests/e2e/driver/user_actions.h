// A person at the program's windows, imitated from outside: every action is
// one window message sent to the program, the way Windows sends it for a
// mouse click or a key. An action that opens a message box does not return
// to its sender until the box is closed, so each message is sent from a
// thread of its own while the driver watches for boxes, for the end of the
// action and for the end of the program.
#pragma once

#include <windows.h>

#include <string>

#include "tests/e2e/driver/launch.h"

enum class Settled {
    IDLE,
    BOX_OPEN,
    EXITED,
    TIMED_OUT
};

struct PendingAction;

struct ScreenUser {
    DWORD process_id = 0;
    HANDLE process = nullptr;
    PendingAction *pending = nullptr;
    DWORD timeout_ms = 20000;
};

void user_attach(ScreenUser *user, const ProgramRun &run);
// Forgets an action that never ended (the program is ended after it).
void user_detach(ScreenUser *user);

// Sends one message and waits until it has been handled, a box is open or
// the program has ended. A text, when given, is sent as the wide-character
// lParam (WM_SETTEXT).
Settled user_send(ScreenUser *user, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                  const std::wstring *text = nullptr);
// Waits for the current action to end, a box to open or the program to end.
Settled user_settle(ScreenUser *user, DWORD timeout_ms);

// The box that is open now, or that opens within the timeout.
HWND wait_message_box(const ScreenUser &user, DWORD timeout_ms);
// Presses one button of an open box (IDOK, IDYES, ...); false when the box
// has no such button. Then waits as user_settle does.
bool press_box_button(ScreenUser *user, HWND box, int button, Settled *after);

// The program's top-level window with this caption, once it is visible and
// answers messages.
HWND wait_ready_window(const ScreenUser &user, const std::string &caption, DWORD timeout_ms);

// The program's top-level window with this caption once it is visible,
// whether or not its thread is free to answer messages.
HWND wait_visible_window(const ScreenUser &user, const std::string &caption, DWORD timeout_ms);

const char *settled_name(Settled settled);
