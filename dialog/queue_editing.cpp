// Editing one queue slot of the product being configured: choosing the
// queue, its remote node (ticked, typed or chosen) and its overwrite choice.
// Edits go to the working record; shared queues are written through at once.
#include <cstring>

#include "batch/destination_parse.h"
#include "batch/queue_discovery.h"
#include "common/resource_ids.h"
#include "common/text_copy.h"
#include "dialog/dialog_commands.h"
#include "dialog/main_dialog.h"
#include "dialog/node_name.h"
#include "dialog/shared_queues.h"

namespace {

void mark_current_product(HWND window)
{
    set_selected(window, current_product, 1);
}

// The text of a node list entry; empty when there is no such entry.
void node_list_entry(HWND window, LRESULT index, char *node)
{
    node[0] = '\0';
    if (index < 0)
        return;
    LRESULT length = SendDlgItemMessageA(window, IDC_NODE_LIST, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR || length >= NODE_NAME_SIZE)
        return;
    SendDlgItemMessageA(window, IDC_NODE_LIST, CB_GETLBTEXT, index, (LPARAM)node);
}

// Gives slot (every slot, for the ALL slot) the node and remote flag, and
// passes the change on to the products that share the queue.
void set_slot_node(int slot, const char *node, int32_t remote)
{
    ProductQueueRecord &record = edit_records[current_product];
    int first = slot;
    int last = slot == ALL_SLOT ? MAX_QUEUE_SLOTS - 1 : slot;
    for (int k = first; k <= last; k++) {
        copy_text(record.node[k], NODE_NAME_SIZE, node);
        record.remote[k] = remote;
    }
    sync_shared_queues(edit_records, current_product, slot);
}

}  // namespace

INT_PTR on_queue_selected(HWND window)
{
    int slot = selected_slot(window);
    if (slot < 0)
        return 0;
    const ProductQueueRecord &reference = data_source == SOURCE_MACHINE
                                              ? machine_records[current_product]
                                              : file_records[current_product];
    if (reference.remote[slot] == 1) {
        LRESULT found = find_node(window, machine_of_node(reference.node[slot]));
        SendDlgItemMessageA(window, IDC_NODE_LIST, CB_SETCURSEL, found, 0);
        enable_control(window, IDC_NODE_LIST, TRUE);
    } else {
        enable_control(window, IDC_NODE_LIST, FALSE);
    }
    CheckDlgButton(window, IDC_REMOTE_NODE,
                   reference.remote[slot] == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(window, IDC_OVERWRITE,
                   reference.overwrite[slot] == 1 ? BST_CHECKED : BST_UNCHECKED);

    const ProductEntry &entry = ProductCatalogue[current_product];
    int exists;
    if (slot == ALL_SLOT) {
        exists = product_has_any_queue(entry.code);
    } else {
        char node[NODE_NAME_SIZE];
        exists = queue_info(entry.queue_names[slot], node, sizeof node);
    }
    show_control(window, IDC_OVERWRITE, exists != 0);
    return 0;
}

INT_PTR on_remote_node_clicked(HWND window)
{
    int slot = selected_slot(window);
    if (slot < 0)
        return 0;
    mark_current_product(window);
    if (IsDlgButtonChecked(window, IDC_REMOTE_NODE) != BST_CHECKED) {
        set_slot_node(slot, "", 0);
        enable_control(window, IDC_NODE_LIST, FALSE);
        return 0;
    }
    enable_control(window, IDC_NODE_LIST, TRUE);
    char node[NODE_NAME_SIZE];
    node_list_entry(window, 0, node);
    // Show the node taken, so that leaving the field does not replace it.
    SendDlgItemMessageA(window, IDC_NODE_LIST, CB_SETCURSEL, 0, 0);
    set_slot_node(slot, node, 1);
    return 0;
}

INT_PTR on_overwrite_clicked(HWND window)
{
    int slot = selected_slot(window);
    if (slot < 0)
        return 0;
    ProductQueueRecord &record = edit_records[current_product];
    int32_t overwrite = IsDlgButtonChecked(window, IDC_OVERWRITE) == BST_CHECKED ? 1 : 0;
    // On the ALL slot the choice is for every queue of the product.
    int last = slot == ALL_SLOT ? ProductCatalogue[current_product].entry_count - 1 : slot;
    for (int k = slot; k <= last; k++)
        record.overwrite[k] = overwrite;
    mark_current_product(window);
    return 0;
}

INT_PTR on_node_typed(HWND window)
{
    int slot = selected_slot(window);
    if (slot < 0)
        return 0;
    ProductQueueRecord &record = edit_records[current_product];
    char typed[TYPED_NODE_SIZE];
    GetDlgItemTextA(window, IDC_NODE_LIST, typed, sizeof typed);
    if (!valid_node_name(typed)) {
        SetDlgItemTextA(window, IDC_NODE_LIST, record.node[slot]);
        return 0;
    }
    if (find_node(window, typed) == CB_ERR) {
        SendDlgItemMessageA(window, IDC_NODE_LIST, CB_ADDSTRING, 0, (LPARAM)typed);
        mark_current_product(window);
        set_slot_node(slot, typed, 1);
        return 0;
    }
    // Leaving the field without a change must not spread the ALL node over
    // queues that have nodes of their own.
    if (record.remote[slot] == 1 && strcmp(record.node[slot], typed) == 0)
        return 0;
    set_slot_node(slot, typed, 1);
    return 0;
}

INT_PTR on_node_chosen(HWND window)
{
    int slot = selected_slot(window);
    if (slot < 0)
        return 0;
    mark_current_product(window);
    char node[NODE_NAME_SIZE];
    node_list_entry(window, SendDlgItemMessageA(window, IDC_NODE_LIST, CB_GETCURSEL, 0, 0), node);
    set_slot_node(slot, node, 1);
    return 0;
}
