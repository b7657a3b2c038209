/*
 * Turns user gestures on dialog controls into window messages passed to user_send, which waits
 * after each one. Gestures of several messages go on only while the result is IDLE; a message box,
 * an exit or a timeout ends them early and is returned.
 */
#include "tests/e2e/driver/dialog_controls.h"

namespace {

HWND combo_edit(HWND dialog, int id)
{
    return FindWindowExA(GetDlgItem(dialog, id), nullptr, "Edit", nullptr);
}

}  // namespace

Settled click_control(ScreenUser *user, HWND dialog, int id)
{
    return user_send(user, GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

Settled pick_combo_entry(ScreenUser *user, HWND dialog, int id, int position, bool send_selendok)
{
    HWND combo = GetDlgItem(dialog, id);
    Settled settled = user_send(user, combo, CB_SETCURSEL, (WPARAM)position, 0);
    // CB_SETCURSEL does not notify the parent, so the dialog would miss the pick without this
    // message.
    if (settled == Settled::IDLE)
        settled = user_send(user, dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)combo);
    if (settled == Settled::IDLE && send_selendok)
        settled = user_send(user, dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), (LPARAM)combo);
    return settled;
}

Settled type_into_combo(ScreenUser *user, HWND dialog, int id, const std::string &text)
{
    HWND combo = GetDlgItem(dialog, id);
    Settled settled = user_send(user, dialog, WM_NEXTDLGCTL, (WPARAM)combo, TRUE);
    if (settled != Settled::IDLE)
        return settled;
    // Room for 255 characters and the NUL. Longer text fails to convert and nothing is typed,
    // though the focus has already moved.
    wchar_t wide[256];
    if (MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, 256) == 0)
        return Settled::TIMED_OUT;
    std::wstring typed = wide;
    return user_send(user, combo_edit(dialog, id), WM_SETTEXT, 0, 0, &typed);
}

Settled move_focus_on(ScreenUser *user, HWND dialog)
{
    return user_send(user, dialog, WM_NEXTDLGCTL, 0, FALSE);
}
