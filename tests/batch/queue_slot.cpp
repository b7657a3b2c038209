/*
 * Loads the product's whole slot set, edits one entry in memory and stores the set; slot must stay
 * below MAX_QUEUE_SLOTS.
 */
#include "tests/batch/queue_slot.h"

#include "store/config_state.h"

void configure_queue_slot(ProductCode code, int slot, const char *node, int32_t overwrite)
{
    NodeSlots nodes;
    int32_t flags[MAX_QUEUE_SLOTS];
    transfer_queue_config(CONFIG_LOAD, code, nodes, flags);
    set_node_slot(nodes[slot], node);
    flags[slot] = overwrite;
    transfer_queue_config(CONFIG_STORE, code, nodes, flags);
}
