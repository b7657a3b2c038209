#include "store/config_state.h"

#include <cstring>

#include "common/text_copy.h"

ProductConfig queue_config[PRODUCT_COUNT];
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

}  // namespace

void transfer_queue_config(int16_t direction, ProductCode code, NodeSlots nodes,
                           int32_t *overwrite)
{
    if (code == PRODUCT_ALL) {
        reset_queue_config();
        return;
    }
    int i = product_index(code);
    if (i < 0) {
        if (direction == CONFIG_LOAD) {
            nodes[0][0] = '\0';
            overwrite[0] = 0;
        }
        return;
    }
    int count = ProductCatalogue[i].entry_count;
    if (direction == CONFIG_LOAD) {
        copy_slots(nodes, queue_config[i].node, count);
        copy_flags(overwrite, queue_config[i].overwrite, count);
    } else {
        copy_slots(queue_config[i].node, nodes, count);
        copy_flags(queue_config[i].overwrite, overwrite, count);
    }
}

void transfer_machine_snapshot(int16_t direction, ProductCode code, NodeSlots nodes,
                               int32_t *overwrite, int32_t *exists)
{
    if (code == PRODUCT_ALL) {
        reset_machine_snapshot();
        return;
    }
    int i = product_index(code);
    if (i < 0) {
        if (direction == CONFIG_LOAD) {
            nodes[0][0] = '\0';
            overwrite[0] = 0;
            exists[0] = 0;
        }
        return;
    }
    int count = ProductCatalogue[i].entry_count;
    ProductSnapshot &s = machine_snapshot[i];
    if (direction == CONFIG_LOAD) {
        copy_slots(nodes, s.node, count);
        copy_flags(overwrite, s.overwrite, count);
        copy_flags(exists, s.exists, count);
    } else {
        copy_slots(s.node, nodes, count);
        copy_flags(s.overwrite, overwrite, count);
        copy_flags(s.exists, exists, count);
    }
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
