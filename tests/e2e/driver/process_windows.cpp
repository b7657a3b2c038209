#include "tests/e2e/driver/process_windows.h"

namespace {

const int MESSAGE_BOX_TEXT_ID = 0xFFFF;
const int BOX_BUTTONS[] = {IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE};
const DWORD TEXT_TIMEOUT_MS = 5000;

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
    return TRUE;
}

}  // namespace

std::string window_text(HWND window)
{
    wchar_t wide[2048];
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, sizeof wide / sizeof wide[0], (LPARAM)wide,
                             SMTO_ABORTIFHUNG, TEXT_TIMEOUT_MS, &length))
        return "";
    wide[length < sizeof wide / sizeof wide[0] ? length : 0] = L'\0';
    char text[4096];
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return bytes > 0 ? std::string(text) : std::string();
}

std::string window_caption(HWND window)
{
    wchar_t wide[1024];
    int length = InternalGetWindowText(window, wide, sizeof wide / sizeof wide[0]);
    wide[length > 0 ? length : 0] = L'\0';
    char text[2048];
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return bytes > 0 ? std::string(text) : std::string();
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

DWORD now_ms()
{
    return GetTickCount();
}
