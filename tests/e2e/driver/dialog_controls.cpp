#include "tests/e2e/driver/dialog_controls.h"

#include "tests/e2e/driver/process_windows.h"

namespace {

HWND combo_edit(HWND dialog, int id)
{
    return FindWindowExA(GetDlgItem(dialog, id), nullptr, "Edit", nullptr);
}

std::string narrow(const wchar_t *wide)
{
    char text[1024];
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return bytes > 0 ? std::string(text) : std::string();
}

// Entries are read as wide text: the ANSI form of CB_GETLBTEXT does not
// cross process boundaries as ANSI.
std::string combo_entry(HWND combo, int position)
{
    LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, (WPARAM)position, 0);
    if (length < 0 || length > 1000)
        return "";
    wchar_t wide[1024];
    if (SendMessageW(combo, CB_GETLBTEXT, (WPARAM)position, (LPARAM)wide) == CB_ERR)
        return "";
    wide[length] = L'\0';
    return narrow(wide);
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

bool control_enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != 0;
}

bool control_visible(HWND dialog, int id)
{
    return IsWindowVisible(GetDlgItem(dialog, id)) != 0;
}

bool control_checked(HWND dialog, int id)
{
    return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string control_text(HWND dialog, int id)
{
    return window_text(GetDlgItem(dialog, id));
}

std::vector<std::string> combo_entries(HWND dialog, int id)
{
    HWND combo = GetDlgItem(dialog, id);
    std::vector<std::string> entries;
    LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++)
        entries.push_back(combo_entry(combo, i));
    return entries;
}

std::string combo_selection(HWND dialog, int id)
{
    HWND combo = GetDlgItem(dialog, id);
    LRESULT position = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return position == CB_ERR ? std::string() : combo_entry(combo, (int)position);
}

std::string combo_edit_text(HWND dialog, int id)
{
    return window_text(combo_edit(dialog, id));
}
