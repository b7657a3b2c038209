/*
 * Spreads one slot's remote flag and node over the members of each shared queue it belongs to. The
 * caller must update records[product] first, because the values are read from there. Each member's
 * stored configuration is loaded, changed and stored again along with its record.
 */
#include "dialog/shared_queues.h"

#include "common/text_copy.h"

namespace {

int triggers(const SharedQueue &queue, ProductCode code, int slot)
{
    for (int m = 0; m < queue.member_count; m++) {
        if (queue.members[m].code == code && (slot == ALL_SLOT || queue.members[m].slot == slot))
            return 1;
    }
    return 0;
}

// Gives one member slot the remote flag and node, in the record and in
// queue_config. A product whose only queue is the shared one keeps its ALL
// slot equal to it.
void set_member(ProductQueueRecord *records, const SharedQueueMember &member, int32_t remote,
                const char *node)
{
    int index = product_index(member.code);
    const ProductEntry &entry = ProductCatalogue[index];
    // Two entries are the ALL slot and one queue, so both must name the same node.
    int one_queue = entry.entry_count == 2;
    NodeSlots stored = {};
    int32_t overwrite[MAX_QUEUE_SLOTS] = {};
    // Without this load, the store below would pass empty nodes and zero overwrite flags for the
    // slots not changed here.
    transfer_queue_config(CONFIG_LOAD, member.code, stored, overwrite);
    records[index].remote[member.slot] = remote;
    copy_text(records[index].node[member.slot], NODE_NAME_SIZE, node);
    copy_text(stored[member.slot], NODE_NAME_SIZE, node);
    if (one_queue) {
        records[index].remote[ALL_SLOT] = remote;
        copy_text(records[index].node[ALL_SLOT], NODE_NAME_SIZE, node);
        copy_text(stored[ALL_SLOT], NODE_NAME_SIZE, node);
    }
    transfer_queue_config(CONFIG_STORE, member.code, stored, overwrite);
}

}  // namespace

void sync_shared_queues(ProductQueueRecord *records, int product, int slot)
{
    if (product < 0 || product >= PRODUCT_COUNT || slot < 0 || slot >= MAX_QUEUE_SLOTS)
        return;
    ProductCode code = ProductCatalogue[product].code;
    for (const SharedQueue &queue : SHARED_QUEUES) {
        if (!triggers(queue, code, slot))
            continue;
        int32_t remote = records[product].remote[slot];
        char node[NODE_NAME_SIZE];
        // The product is itself a member, so set_member also writes this node field; the local
        // copy keeps source and destination apart.
        copy_text(node, sizeof node, records[product].node[slot]);
        for (int m = 0; m < queue.member_count; m++)
            set_member(records, queue.members[m], remote, node);
    }
}
