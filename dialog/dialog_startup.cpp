// The main dialog's start-up: which products can be chosen, the retrieving
// window while queue.lst and the machine's queues are read, and the records
// the dialog works on.
#include <cstring>

#include "batch/machine_scan.h"
#include "batch/products_lacking_queues.h"
#include "common/centre_dialog.h"
#include "common/product_flags.h"
#include "common/program_instance.h"
#include "common/resource_ids.h"
#include "common/system_calls.h"
#include "common/text_copy.h"
#include "dialog/dialog_commands.h"
#include "dialog/main_dialog.h"
#include "store/queue_list_file.h"

namespace {

const char ALL_QUEUES_CREATED_TEXT[] = "All loaded products have queues Created";

// The file, machine and working records of every product, from the two
// stores: every slot overwritable, remote exactly where a node is known.
void build_records()
{
    NodeSlots file_nodes = {};
    NodeSlots machine_nodes = {};
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        const ProductEntry &entry = ProductCatalogue[i];
        ProductQueueRecord &file = file_records[i];
        ProductQueueRecord &machine = machine_records[i];
        file = ProductQueueRecord{};
        machine = ProductQueueRecord{};
        edit_records[i] = ProductQueueRecord{};
        transfer_queue_config(CONFIG_LOAD, entry.code, file_nodes, file.overwrite);
        transfer_machine_snapshot(CONFIG_LOAD, entry.code, machine_nodes, machine.overwrite,
                                  machine.exists);
        file.selected = 0;
        machine.selected = 0;
        for (int j = 0; j < entry.entry_count; j++) {
            file.overwrite[j] = 1;
            machine.overwrite[j] = 1;
            copy_text(file.node[j], NODE_NAME_SIZE, file_nodes[j]);
            file.remote[j] = file_nodes[j][0] != '\0';
            copy_text(machine.node[j], NODE_NAME_SIZE, machine_nodes[j]);
            machine.remote[j] = machine_nodes[j][0] != '\0';
            copy_queue_slot(edit_records, file_records, i, j);
        }
    }
}

}  // namespace

void copy_queue_slot(ProductQueueRecord *edit, const ProductQueueRecord *file, int product,
                     int slot)
{
    edit[product].selected = file[product].selected;
    edit[product].overwrite[slot] = file[product].overwrite[slot];
    edit[product].remote[slot] = file[product].remote[slot];
    memcpy(edit[product].node[slot], file[product].node[slot], NODE_NAME_SIZE);
}

INT_PTR on_init_dialog(HWND window)
{
    centre_window(window);

    // The template starts every product button disabled and every check
    // mark hidden: only the buttons of products that need queues change,
    // as each change costs the window system a round trip or more.
    // Quiet mode has already asked, before any window: its answer serves.
    int kept[PRODUCT_COUNT];
    bool asked = take_kept_products_lacking_queues(kept) != 0;
    int needing = 0;
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        if (asked ? kept[i] : product_needs_queues(i)) {
            enable_control(window, ProductCatalogue[i].radio_id, TRUE);
            needing++;
        }
    }
    if (needing == 0) {
        int32_t quiet = 0;
        product_flag(FLAG_READ, PRODUCT_NONE, &quiet);
        if (quiet == 1) {
            EndDialog(window, DIALOG_NOTHING_TO_DO);
            return 1;
        }
        system_calls.message_box(nullptr, ALL_QUEUES_CREATED_TEXT, QUEUE_CREATION_CAPTION,
                                 MB_ICONINFORMATION | MB_OK);
    }

    HWND retrieving = CreateDialogParamA(program_instance, MAKEINTRESOURCEA(IDD_RETRIEVING),
                                         nullptr, centre_dialog_proc, 0);
    // Shown without activation: the main dialog stays the only window that
    // takes the focus. No message loop runs while the stores are read, so
    // it is painted once here.
    if (retrieving != nullptr) {
        ShowWindow(retrieving, SW_SHOWNOACTIVATE);
        UpdateWindow(retrieving);
    }

    // The editing controls start disabled and the node list empty, from
    // the template.
    set_configured_text(window, "NONE");

    read_queue_list();
    scan_machine_queues();

    CheckDlgButton(window, IDC_SOURCE_FILE, BST_CHECKED);
    data_source = SOURCE_FILE;
    build_records();
    current_product = NO_PRODUCT;

    if (retrieving != nullptr)
        DestroyWindow(retrieving);
    return 0;
}
