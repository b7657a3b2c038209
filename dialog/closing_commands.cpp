// The three ways out of the main dialog (OK, Cancel, Exit), what each
// stores and offers to save, and the cleanup that every end of the dialog
// runs.
#include "common/product_flags.h"
#include "common/program_instance.h"
#include "common/resource_ids.h"
#include "common/system_calls.h"
#include "common/zynmount_binding.h"
#include "dialog/dialog_commands.h"
#include "dialog/main_dialog.h"
#include "store/queue_list_file.h"

namespace {

const char SAVE_QUESTION[] = "Save configuration data to queue.lst file?";
const char NOTHING_SELECTED_QUESTION[] =
    "No Products Selected for queue creation.\nExit Queue configuration Utility?";
const int FIRST_DESCRIPTOR_CLOSED = 2;
const int LAST_DESCRIPTOR_CLOSED = 40;

// Stores the working records of the selected products into queue_config;
// with set_flags their product flags become 1 as well. Answers whether any
// product was selected.
int store_selected_products(int set_flags)
{
    int any = 0;
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        ProductQueueRecord &record = edit_records[i];
        if (record.selected != 1)
            continue;
        any = 1;
        if (set_flags)
            product_flag(FLAG_WRITE, ProductCatalogue[i].code, &record.selected);
        transfer_queue_config(CONFIG_STORE, ProductCatalogue[i].code, record.node,
                              record.overwrite);
    }
    return any;
}

void offer_to_save()
{
    if (system_calls.message_box(nullptr, SAVE_QUESTION, QUEUE_CREATION_CAPTION,
                                 MB_ICONQUESTION | MB_YESNO) == IDYES)
        write_queue_list();
}

// Moving the focus lets a node typed into the node list be taken first.
void take_focus(HWND window, int button)
{
    SetFocus(GetDlgItem(window, button));
}

}  // namespace

void close_dialog(HWND window, int end_code)
{
    EndDialog(window, end_code);
    for (int descriptor = FIRST_DESCRIPTOR_CLOSED; descriptor <= LAST_DESCRIPTOR_CLOSED;
         descriptor++)
        system_calls.close_descriptor(descriptor);
    zynmount_unmount_all();
}

INT_PTR on_ok(HWND window)
{
    take_focus(window, IDC_OK_BUTTON);
    if (store_selected_products(1)) {
        offer_to_save();
        close_dialog(window, DIALOG_CREATE);
        return 1;
    }
    if (system_calls.message_box(nullptr, NOTHING_SELECTED_QUESTION, QUEUE_CREATION_CAPTION,
                                 MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
        return 0;
    offer_to_save();
    close_dialog(window, DIALOG_CANCEL);
    return 1;
}

INT_PTR on_cancel(HWND window)
{
    close_dialog(window, DIALOG_CANCEL);
    return 1;
}

INT_PTR on_exit(HWND window)
{
    take_focus(window, IDC_EXIT_BUTTON);
    store_selected_products(0);
    offer_to_save();
    close_dialog(window, DIALOG_EXIT);
    return 1;
}
