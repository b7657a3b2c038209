/*
 * Finds the top-level windows of one process and tells message boxes from other windows. Searches
 * start from visible_windows, where EnumWindows hands each window to collect_visible.
 * find_visible_window leaves out message boxes, so a box with the same caption as the dialog is
 * not mistaken for it.
 */
#include "tests/e2e/driver/process_windows.h"

#include "tests/support/control_readers.h"

namespace {

const int MESSAGE_BOX_TEXT_ID = 0xFFFF;
const int BOX_BUTTONS[] = {IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE};

struct WindowSearch {
    DWORD process_id;
    std::vector<HWND> found;
};

BOOL CALLBACK collect_visible(HWND window, LPARAM context)
{
    WindowSearch *search = (WindowSearch *)context;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process_id && IsWindowVisible(window))
        search->found.push_back(window);
    // TRUE keeps the enumeration going; FALSE would stop it at this window.
    return TRUE;
}

}  // namespace

std::string window_caption(HWND window)
{
    wchar_t wide[1024];
    int length = InternalGetWindowText(window, wide, sizeof wide / sizeof wide[0]);
    // A length of 0 puts the NUL first, so a failed read gives an empty caption.
    wide[length > 0 ? length : 0] = L'\0';
    return ansi_text(wide);
}

std::string class_name(HWND window)
{
    char name[256];
    int length = GetClassNameA(window, name, sizeof name);
    return length > 0 ? std::string(name, (size_t)length) : std::string();
}

std::vector<HWND> visible_windows(DWORD process_id)
{
    WindowSearch search{process_id, {}};
    EnumWindows(collect_visible, (LPARAM)&search);
    return search.found;
}

HWND find_visible_window(DWORD process_id, const std::string &caption)
{
    for (HWND window : visible_windows(process_id)) {
        if (!is_message_box(window) && window_caption(window) == caption)
            return window;
    }
    return nullptr;
}

bool is_message_box(HWND window)
{
    // Ordinary dialogs share the class #32770, so the text control and a button are needed as
    // further proof.
    if (class_name(window) != "#32770" || GetDlgItem(window, MESSAGE_BOX_TEXT_ID) == nullptr)
        return false;
    for (int id : BOX_BUTTONS) {
        if (GetDlgItem(window, id) != nullptr)
            return true;
    }
    return false;
}

HWND find_message_box(DWORD process_id)
{
    for (HWND window : visible_windows(process_id)) {
        if (is_message_box(window))
            return window;
    }
    return nullptr;
}

std::string message_box_text(HWND box)
{
    return window_text(GetDlgItem(box, MESSAGE_BOX_TEXT_ID));
}

// The tick count wraps after about 49.7 days, but unsigned subtraction still gives the elapsed
// time: from 0xFFFFFFF0 to 0x10 is 32 ms.
DWORD now_ms()
{
    return GetTickCount();
}
