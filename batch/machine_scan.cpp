// Fills machine_snapshot from what the batch service knows of each queue.
#include "batch/machine_scan.h"

#include "batch/queue_discovery.h"
#include "store/config_state.h"

namespace {

// The order in which the products are asked about.
const ProductCode SCAN_ORDER[PRODUCT_COUNT] = {
    PRODUCT_CLASH, PRODUCT_DESIGN, PRODUCT_DRAW,   PRODUCT_DATA,   PRODUCT_EQP,   PRODUCT_ISO,
    PRODUCT_MODEL, PRODUCT_PROJEC, PRODUCT_REPORT, PRODUCT_REVIEW, PRODUCT_SHELL, PRODUCT_ZYN2D,
};

}  // namespace

// Works through the products with one set of arrays: each product's slots are filled from the
// batch service, summed up, then stored under its code before the next product reuses them.
void scan_machine_queues()
{
    NodeSlots nodes = {};
    int32_t overwrite[MAX_QUEUE_SLOTS];
    int32_t exists[MAX_QUEUE_SLOTS] = {};
    for (int k = 0; k < MAX_QUEUE_SLOTS; k++)
        overwrite[k] = 1;

    // Stores a blank state for PRODUCT_ALL before the first query: empty nodes, no queue existing,
    // every overwrite flag 1.
    transfer_machine_snapshot(CONFIG_STORE, PRODUCT_ALL, nodes, overwrite, exists);

    for (ProductCode code : SCAN_ORDER) {
        const ProductEntry *entry = product_entry(code);
        int count = entry->entry_count;
        for (int k = 1; k < count; k++) {
            if (queue_info(entry->queue_names[k], nodes[k], NODE_NAME_SIZE)) {
                exists[k] = 1;
            } else {
                exists[k] = 0;
                // The slot may still hold the node of the previous product's queue.
                nodes[k][0] = '\0';
            }
        }
        // Both calls work on the slots the loop has just filled, so they must come after it and
        // before the store.
        common_node(nodes, count);
        any_queue_flag(exists, count);
        transfer_machine_snapshot(CONFIG_STORE, code, nodes, overwrite, exists);
    }
}
