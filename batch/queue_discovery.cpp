#include "batch/queue_discovery.h"

#include <windows.h>

#include "app/text_copy.h"
#include "batch/destination_parse.h"
#include "batch/jobvex_binding.h"
#include "batch/queue_key.h"
#include "batch/queue_record.h"

namespace {

const LONG INFO_LEVEL = 2;
const LONG STATUS_BUFFER_TOO_SMALL = ERROR_INSUFFICIENT_BUFFER;

}  // namespace

int product_has_any_queue(ProductCode code)
{
    const ProductEntry *entry = product_entry(code);
    if (entry == nullptr)
        return 0;
    for (int k = 1; k < entry->entry_count; k++) {
        if (queue_key_exists(entry->queue_names[k]))
            return 1;
    }
    return 0;
}

int product_has_all_queues(ProductCode code)
{
    const ProductEntry *entry = product_entry(code);
    if (entry == nullptr || entry->entry_count < 2)
        return 0;
    for (int k = 1; k < entry->entry_count; k++) {
        if (!queue_key_exists(entry->queue_names[k]))
            return 0;
    }
    return 1;
}

int queue_info(const char *queue, char *node, size_t node_size)
{
    DWORD needed = 0;
    if (jobvex_calls.query(queue, INFO_LEVEL, nullptr, 0, &needed) != STATUS_BUFFER_TOO_SMALL)
        return 0;
    // Words 1 and 16 are read from the answer, so it must hold a whole record.
    if (needed < sizeof(QueueRecord))
        return 0;
    void *block = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, needed);
    if (block == nullptr)
        return 0;
    if (jobvex_calls.query(queue, INFO_LEVEL, block, needed, &needed) != 0) {
        LocalFree(block);
        return 0;
    }
    const QueueRecord *answer = static_cast<const QueueRecord *>(block);
    if (answer->kind == QUEUE_KIND_BATCH || answer->entries == nullptr ||
        answer->entries[0] == nullptr)
        copy_text(node, node_size, "");
    else
        node_from_destination(answer->entries[0], node, node_size);
    LocalFree(block);
    return 1;
}
