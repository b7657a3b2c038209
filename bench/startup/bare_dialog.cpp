// The bare start-up against which trellis's start-up is measured: a Win32
// program that opens a dialog from its resource and does nothing else.
// With "-main" it opens trellis's own main dialog from the same template,
// with no start-up work, and ends with 1 on its Cancel button; that is the
// benchmark's baseline. Without it, it opens a small dialog of its own whose
// buttons give the driver's self-test something to drive: Close ends with 0,
// Ask asks a question and ends with 7 on Yes, and the combo box keeps every
// text typed into it.
#include <windows.h>

#include <cstring>

#include "bench/startup/bare_dialog_ids.h"
#include "common/resource_ids.h"

namespace {

const int ASKED_AND_CONFIRMED = 7;

void keep_typed_text(HWND dialog)
{
    char text[64];
    GetDlgItemTextA(dialog, BARE_LIST, text, sizeof text);
    if (text[0] != '\0' && SendDlgItemMessageA(dialog, BARE_LIST, CB_FINDSTRINGEXACT, (WPARAM)-1,
                                               (LPARAM)text) == CB_ERR)
        SendDlgItemMessageA(dialog, BARE_LIST, CB_ADDSTRING, 0, (LPARAM)text);
}

INT_PTR CALLBACK bare_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wparam)) {
    case BARE_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    case BARE_ASK:
        if (MessageBoxA(nullptr, "Close the bare dialog?", "Bare Dialog question",
                        MB_ICONQUESTION | MB_YESNO) == IDYES)
            EndDialog(dialog, ASKED_AND_CONFIRMED);
        return TRUE;
    case BARE_LIST:
        if (HIWORD(wparam) == CBN_KILLFOCUS)
            keep_typed_text(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK main_template_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    if (message == WM_COMMAND && wparam == IDC_CANCEL_BUTTON) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int)
{
    if (strcmp(command_line, "-main") == 0)
        return (int)DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                    main_template_proc, 0);
    return (int)DialogBoxParamA(instance, MAKEINTRESOURCEA(BARE_DIALOG), nullptr, bare_dialog_proc,
                                0);
}
