// Control readers shared by the in-process fixture and the end-to-end
// driver. Every text is asked for in its wide form: the ANSI forms of the
// messages that carry text do not cross process boundaries as ANSI, and the
// wide forms work within the dialog's own process as well.
#include "tests/support/control_readers.h"

namespace {

const DWORD TEXT_TIMEOUT_MS = 5000;

std::string combo_entry(HWND combo, int position)
{
    LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, (WPARAM)position, 0);
    if (length < 0 || length > 1000)
        return "";
    wchar_t wide[1024];
    if (SendMessageW(combo, CB_GETLBTEXT, (WPARAM)position, (LPARAM)wide) == CB_ERR)
        return "";
    wide[length] = L'\0';
    return ansi_text(wide);
}

}  // namespace

std::string ansi_text(const wchar_t *wide)
{
    char text[4096];
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return bytes > 0 ? std::string(text) : std::string();
}

std::string window_text(HWND window)
{
    wchar_t wide[2048];
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, sizeof wide / sizeof wide[0], (LPARAM)wide,
                             SMTO_ABORTIFHUNG, TEXT_TIMEOUT_MS, &length))
        return "";
    wide[length < sizeof wide / sizeof wide[0] ? length : 0] = L'\0';
    return ansi_text(wide);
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
