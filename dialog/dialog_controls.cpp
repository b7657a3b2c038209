// Small helpers over the main dialog's controls, shared by its handlers.
#include <cstdio>

#include "batch/products_lacking_queues.h"
#include "common/resource_ids.h"
#include "dialog/dialog_commands.h"
#include "dialog/main_dialog.h"

// The controls that work on a product's queues, listed once so that they can be disabled together.
const int EDITING_CONTROLS[EDITING_CONTROL_COUNT] = {
    IDC_QUEUE_LABEL, IDC_QUEUE_LIST, IDC_REMOTE_NODE, IDC_NODE_LIST, IDC_OVERWRITE,
};

void enable_control(HWND window, int id, BOOL enable)
{
    EnableWindow(GetDlgItem(window, id), enable);
}

void show_control(HWND window, int id, BOOL show)
{
    ShowWindow(GetDlgItem(window, id), show ? SW_SHOW : SW_HIDE);
}

void set_configured_text(HWND window, const char *product_name)
{
    char text[64];
    // The fixed part takes 26 characters, so a name longer than 37 is cut to fit the 64 bytes.
    snprintf(text, sizeof text, "Product Being Configured: %s", product_name);
    SetWindowTextA(GetDlgItem(window, IDC_CONFIGURED_GROUP), text);
}

void set_selected(HWND window, int product, int32_t selected)
{
    edit_records[product].selected = selected;
    // Only the value 1 shows the mark, the same test that storing the selected products uses.
    show_control(window, ProductCatalogue[product].check_mark_id, selected == 1);
}

int product_needs_queues(int product)
{
    return product_lacks_queues(product);
}

LRESULT find_node(HWND window, const char *node)
{
    // Starting at -1 searches the list from its first entry, and only a whole entry matches, not a
    // prefix.
    return SendDlgItemMessageA(window, IDC_NODE_LIST, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)node);
}

void add_node_once(HWND window, const char *node)
{
    // An empty name is never listed, and one that differs from an entry only in letter case counts
    // as already there.
    if (node[0] != '\0' && find_node(window, node) == CB_ERR)
        SendDlgItemMessageA(window, IDC_NODE_LIST, CB_ADDSTRING, 0, (LPARAM)node);
}

int selected_slot(HWND window)
{
    // NO_PRODUCT is -1 and stops here, before current_product is used as an index into the
    // catalogue.
    if (current_product < 0 || current_product >= PRODUCT_COUNT)
        return -1;
    LRESULT slot = SendDlgItemMessageA(window, IDC_QUEUE_LIST, CB_GETCURSEL, 0, 0);
    // With nothing selected the list answers CB_ERR, which is negative and ends here too. A
    // product with 3 entries accepts positions 0 to 2.
    if (slot < 0 || slot >= ProductCatalogue[current_product].entry_count)
        return -1;
    return (int)slot;
}
