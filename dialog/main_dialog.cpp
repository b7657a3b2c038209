#include "dialog/main_dialog.h"

#include "common/resource_ids.h"
#include "dialog/dialog_commands.h"

int32_t current_product = NO_PRODUCT;
int32_t data_source = SOURCE_FILE;

namespace {

// Buttons match on the whole wParam, so only their BN_CLICKED counts.
int dispatch_button(HWND window, WPARAM wparam, INT_PTR *result)
{
    if (wparam >= IDC_PRODUCT_FIRST && wparam <= IDC_PRODUCT_LAST) {
        *result = on_product_clicked(window, (int)(wparam - IDC_PRODUCT_FIRST));
        return 1;
    }
    switch (wparam) {
    case IDC_HELP_BUTTON:
        *result = on_help_clicked(window);
        return 1;
    case IDC_SOURCE_FILE:
    case IDC_SOURCE_MACHINE:
        *result = on_source_clicked(window, (int)wparam);
        return 1;
    case IDC_ENABLE_ALL:
        *result = on_enable_all_clicked(window);
        return 1;
    case IDC_EXIT_BUTTON:
        *result = on_exit(window);
        return 1;
    case IDC_REMOTE_NODE:
        *result = on_remote_node_clicked(window);
        return 1;
    case IDC_OVERWRITE:
        *result = on_overwrite_clicked(window);
        return 1;
    case IDC_OK_BUTTON:
        *result = on_ok(window);
        return 1;
    case IDC_CANCEL_BUTTON:
        *result = on_cancel(window);
        return 1;
    }
    return 0;
}

// The two combo boxes match on the control id and their notification.
INT_PTR dispatch_combo(HWND window, WPARAM wparam)
{
    int id = LOWORD(wparam);
    int notification = HIWORD(wparam);
    if (id == IDC_QUEUE_LIST && notification == CBN_SELCHANGE)
        return on_queue_selected(window);
    if (id == IDC_NODE_LIST && notification == CBN_KILLFOCUS)
        return on_node_typed(window);
    if (id == IDC_NODE_LIST && notification == CBN_SELENDOK)
        return on_node_chosen(window);
    // IDOK and IDCANCEL land here too: Enter on no button, Escape and the
    // close box do not end the dialog.
    return 0;
}

}  // namespace

INT_PTR CALLBACK main_dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return on_init_dialog(window);
    case WM_COMMAND: {
        INT_PTR result = 0;
        if (dispatch_button(window, wparam, &result))
            return result;
        return dispatch_combo(window, wparam);
    }
    }
    return 0;
}
