// The options of the main dialog: which data the editing controls show,
// "Enable all for configuration", and Help.
#include <cstdio>

#include "common/resource_ids.h"
#include "common/system_calls.h"
#include "dialog/dialog_commands.h"
#include "dialog/main_dialog.h"
#include "products/dir_separator.h"
#include "products/product_path_lookup.h"

namespace {

const char HELP_ERROR_CAPTION[] = "ZYN Queue Utility Control Error";
const char HELP_ERROR_TEXT[] =
    "ZY_SHELL product PathName could not be located in registry. Redeliver Product";

// The product's installation directory, ending with its separator.
int installation_dir(const char *product_name, char *dir, size_t size)
{
    char found[PATH_NAME_SIZE];
    if (product_path_lookup(product_name, found, sizeof found) != 1)
        return 0;
    dir_with_separator(found, dir, size);
    return 1;
}

// The help file: in the shell's "help" folder, else in ZYN2D's own folder.
int find_help_file(char *help_file, size_t size)
{
    char dir[PATH_NAME_SIZE + 1];
    int length;
    if (installation_dir("ZY_SHELL", dir, sizeof dir))
        length = snprintf(help_file, size, "%shelp\\trellis.hlp", dir);
    else if (installation_dir("ZYN2D", dir, sizeof dir))
        length = snprintf(help_file, size, "%strellis.hlp", dir);
    else
        return 0;
    return length >= 0 && length < (int)size;
}

}  // namespace

INT_PTR on_source_clicked(HWND window, int button)
{
    int other = button == IDC_SOURCE_FILE ? IDC_SOURCE_MACHINE : IDC_SOURCE_FILE;
    int ticked = IsDlgButtonChecked(window, button) == BST_CHECKED;
    int chosen = ticked ? button : other;
    data_source = chosen == IDC_SOURCE_MACHINE ? SOURCE_MACHINE : SOURCE_FILE;
    // Once "Enable all for configuration" is cleared no product is being
    // configured: the editor stays disabled and empty, and the next product
    // command fills it from the new source.
    if (current_product != NO_PRODUCT && IsWindowEnabled(GetDlgItem(window, IDC_QUEUE_LIST))) {
        show_product_queues(window, data_source, ProductCatalogue[current_product].entry_count,
                            &file_records[current_product], &machine_records[current_product],
                            &edit_records[current_product]);
    }
    return 0;
}

INT_PTR on_enable_all_clicked(HWND window)
{
    if (IsDlgButtonChecked(window, IDC_ENABLE_ALL) == BST_CHECKED) {
        for (const ProductEntry &entry : ProductCatalogue)
            enable_control(window, entry.radio_id, TRUE);
        return 0;
    }
    for (const ProductEntry &entry : ProductCatalogue) {
        CheckDlgButton(window, entry.radio_id, BST_UNCHECKED);
        enable_control(window, entry.radio_id, FALSE);
    }
    set_configured_text(window, "NONE");
    for (int id : EDITING_CONTROLS)
        enable_control(window, id, FALSE);
    SendDlgItemMessageA(window, IDC_NODE_LIST, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        if (product_needs_queues(i))
            enable_control(window, ProductCatalogue[i].radio_id, TRUE);
        else
            set_selected(window, i, 0);
    }
    return 0;
}

INT_PTR on_help_clicked(HWND)
{
    char help_file[PATH_NAME_SIZE + 32];
    if (find_help_file(help_file, sizeof help_file)) {
        system_calls.win_help(GetFocus(), help_file, HELP_CONTENTS, 0);
        return 0;
    }
    system_calls.message_box(nullptr, HELP_ERROR_TEXT, HELP_ERROR_CAPTION,
                             MB_TASKMODAL | MB_ICONERROR | MB_OK);
    return 0;
}
