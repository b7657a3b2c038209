// The product buttons: making a product the one being configured, flipping
// its selection, and filling the queue editing controls for it.
#include "batch/destination_parse.h"
#include "common/resource_ids.h"
#include "common/text_copy.h"
#include "dialog/dialog_commands.h"
#include "dialog/main_dialog.h"
#include "dialog/node_name.h"

namespace {

// Selects the node list entry of the reference's ALL node, or entry 0, and
// sets the ALL slot's check boxes from the reference record.
void show_all_slot(HWND window, const ProductQueueRecord *reference, const char *all_node,
                   const ProductQueueRecord *machine)
{
    LRESULT found = find_node(window, all_node);
    SendDlgItemMessageA(window, IDC_NODE_LIST, CB_SETCURSEL, found == CB_ERR ? 0 : found, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the controls that depend on the chosen queue are set
    // here directly.
    SendDlgItemMessageA(window, IDC_QUEUE_LIST, CB_SETCURSEL, ALL_SLOT, 0);
    CheckDlgButton(window, IDC_REMOTE_NODE,
                   reference->remote[ALL_SLOT] == 1 ? BST_CHECKED : BST_UNCHECKED);
    enable_control(window, IDC_NODE_LIST, reference->remote[ALL_SLOT] != 0);
    CheckDlgButton(window, IDC_OVERWRITE,
                   reference->overwrite[ALL_SLOT] == 1 ? BST_CHECKED : BST_UNCHECKED);
    // Whichever record is the reference, the machine record decides whether the overwrite box is
    // visible.
    show_control(window, IDC_OVERWRITE, machine->exists[ALL_SLOT] != 0);
}

}  // namespace

// Loads the first entry_count slots of the chosen source into edit_record, then shows the ALL
// slot. Nodes go into the list before show_all_slot searches it; otherwise the ALL node could be
// missed and entry 0 selected. Any other source value changes neither record nor controls.
void show_product_queues(HWND window, int32_t source, int entry_count,
                         const ProductQueueRecord *file_record,
                         const ProductQueueRecord *machine_record, ProductQueueRecord *edit_record)
{
    if (source == SOURCE_FILE) {
        for (int j = 0; j < entry_count; j++) {
            if (file_record->remote[j] == 1)
                add_node_once(window, file_record->node[j]);
            edit_record->remote[j] = file_record->remote[j];
            edit_record->overwrite[j] = file_record->overwrite[j];
            copy_text(edit_record->node[j], NODE_NAME_SIZE, file_record->node[j]);
        }
        show_all_slot(window, file_record, file_record->node[ALL_SLOT], machine_record);
    } else if (source == SOURCE_MACHINE) {
        for (int j = 0; j < entry_count; j++) {
            if (machine_record->remote[j] == 1) {
                // The reduced node text is used for the list, the edit record and the ALL slot
                // search, so that they agree.
                const char *node = machine_of_node(machine_record->node[j]);
                add_node_once(window, node);
                copy_text(edit_record->node[j], NODE_NAME_SIZE, node);
            } else {
                // A slot that is not remote gets an empty node here, while the file branch copies
                // the node whatever the flag.
                edit_record->node[j][0] = '\0';
            }
            edit_record->remote[j] = machine_record->remote[j];
            edit_record->overwrite[j] = machine_record->overwrite[j];
        }
        show_all_slot(window, machine_record, machine_of_node(machine_record->node[ALL_SLOT]),
                      machine_record);
    }
}

// Clicking a product whose selected flag is 1 passes 0 to set_selected, yet it still becomes the
// current product and its edit record is filled again from the data source.
INT_PTR on_product_clicked(HWND window, int product)
{
    const ProductEntry &entry = ProductCatalogue[product];
    set_configured_text(window, entry.display_name);
    for (int id : EDITING_CONTROLS)
        enable_control(window, id, TRUE);
    current_product = product;
    set_selected(window, product, edit_records[product].selected == 0 ? 1 : 0);

    // The list is emptied so that the previous product's queues do not remain, and filled before
    // show_product_queues selects the ALL slot in it.
    SendDlgItemMessageA(window, IDC_QUEUE_LIST, CB_RESETCONTENT, 0, 0);
    for (int k = 0; k < entry.entry_count; k++)
        SendDlgItemMessageA(window, IDC_QUEUE_LIST, CB_ADDSTRING, 0, (LPARAM)entry.queue_names[k]);

    show_product_queues(window, data_source, entry.entry_count, &file_records[product],
                        &machine_records[product], &edit_records[product]);
    return 0;
}
