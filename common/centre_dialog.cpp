#include "common/centre_dialog.h"

void centre_window(HWND window)
{
    HWND reference = GetParent(window);
    if (reference == nullptr)
        reference = GetDesktopWindow();
    RECT own;
    RECT outer;
    GetWindowRect(window, &own);
    GetWindowRect(reference, &outer);
    int width = own.right - own.left;
    int height = own.bottom - own.top;
    int outer_width = outer.right - outer.left;
    int outer_height = outer.bottom - outer.top;
    // Moving a window does not activate it: a dialog is activated when it is
    // shown, and the retrieving window is shown without activation.
    SetWindowPos(window, nullptr, outer.left + (outer_width - width) / 2,
                 outer.top + (outer_height - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

INT_PTR CALLBACK centre_dialog_proc(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
        centre_window(window);
    return 0;
}
