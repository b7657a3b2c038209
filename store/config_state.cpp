#include "store/config_state.h"

#include <cstring>

#include "common/text_copy.h"

ProductConfig queue_config[PRODUCT_COUNT];
int32_t queue_list_named[PRODUCT_COUNT];
ProductSnapshot machine_snapshot[PRODUCT_COUNT];

ProductQueueRecord file_records[PRODUCT_COUNT];
ProductQueueRecord edit_records[PRODUCT_COUNT];
ProductQueueRecord machine_records[PRODUCT_COUNT];

namespace {

// Whole 20-byte slots are copied, and the last byte is always a terminator,
// so a slot that somehow lacked one can never be read past its end.
void copy_slot(char *dst, const char *src)
{
    memcpy(dst, src, NODE_NAME_SIZE);
    dst[NODE_NAME_SIZE - 1] = '\0';
}

void copy_slots(NodeSlots dst, const NodeSlots src, int count)
{
    for (int k = 0; k < count; k++)
        copy_slot(dst[k], src[k]);
}

void copy_flags(int32_t *dst, const int32_t *src, int count)
{
    for (int k = 0; k < count; k++)
        dst[k] = src[k];
}

// Each store resets only itself: the machine scan runs after queue.lst has
// been read, and must not wipe what the file gave.
void reset_queue_config()
{
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        queue_list_named[i] = 0;
        for (int k = 0; k < MAX_QUEUE_SLOTS; k++) {
            queue_config[i].node[k][0] = '\0';
            queue_config[i].overwrite[k] = 1;
        }
    }
}

void reset_machine_snapshot()
{
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        for (int k = 0; k < MAX_QUEUE_SLOTS; k++) {
            machine_snapshot[i].node[k][0] = '\0';
            machine_snapshot[i].overwrite[k] = 1;
            machine_snapshot[i].exists[k] = 0;
        }
    }
}

// The product index a transfer copies, or -1 when it copies nothing:
// PRODUCT_ALL resets the store, and a code that names no product empties
// slot 0 of a load's arrays (exists may be null).
int transfer_target(int16_t direction, ProductCode code, void (*reset_store)(), NodeSlots nodes,
                    int32_t *overwrite, int32_t *exists)
{
    if (code == PRODUCT_ALL) {
        reset_store();
        return -1;
    }
    int i = product_index(code);
    if (i < 0 && direction == CONFIG_LOAD) {
        nodes[0][0] = '\0';
        overwrite[0] = 0;
        if (exists != nullptr)
            exists[0] = 0;
    }
    return i;
}

// One product's slots between a store and a caller's arrays; the exists
// flags only where both have them.
void transfer_slots(int16_t direction, int count, NodeSlots store_nodes, NodeSlots nodes,
                    int32_t *store_overwrite, int32_t *overwrite, int32_t *store_exists,
                    int32_t *exists)
{
    bool load = direction == CONFIG_LOAD;
    copy_slots(load ? nodes : store_nodes, load ? store_nodes : nodes, count);
    copy_flags(load ? overwrite : store_overwrite, load ? store_overwrite : overwrite, count);
    if (store_exists != nullptr)
        copy_flags(load ? exists : store_exists, load ? store_exists : exists, count);
}

}  // namespace

void transfer_queue_config(int16_t direction, ProductCode code, NodeSlots nodes, int32_t *overwrite)
{
    int i = transfer_target(direction, code, reset_queue_config, nodes, overwrite, nullptr);
    if (i >= 0)
        transfer_slots(direction, ProductCatalogue[i].entry_count, queue_config[i].node, nodes,
                       queue_config[i].overwrite, overwrite, nullptr, nullptr);
}

void transfer_machine_snapshot(int16_t direction, ProductCode code, NodeSlots nodes,
                               int32_t *overwrite, int32_t *exists)
{
    int i = transfer_target(direction, code, reset_machine_snapshot, nodes, overwrite, exists);
    if (i >= 0)
        transfer_slots(direction, ProductCatalogue[i].entry_count, machine_snapshot[i].node, nodes,
                       machine_snapshot[i].overwrite, overwrite, machine_snapshot[i].exists,
                       exists);
}

int common_node(NodeSlots nodes, int count)
{
    for (int k = 2; k < count; k++) {
        if (strncmp(nodes[1], nodes[k], NODE_NAME_SIZE) != 0) {
            nodes[0][0] = '\0';
            return 0;
        }
    }
    copy_slot(nodes[0], nodes[1]);
    return 1;
}

int any_queue_flag(int32_t *flags, int count)
{
    flags[0] = 0;
    for (int k = 1; k < count; k++) {
        if (flags[k] != 0)
            flags[0] = 1;
    }
    return flags[0];
}

int set_node_slot(char *slot, const char *text)
{
    if (copy_text(slot, NODE_NAME_SIZE, text))
        return 1;
    slot[0] = '\0';
    return 0;
}
