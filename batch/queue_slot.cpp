/*
 * Searches from index 1, which leaves 0 free to mean not found.
 */
#include "batch/queue_slot.h"

#include <cstring>

#include "common/text_compare.h"

int queue_slot(ProductCode code, const char *queue)
{
    const ProductEntry *entry = product_entry(code);
    if (entry == nullptr || queue == nullptr)
        return 0;
    size_t length = strlen(queue);
    for (int k = 1; k < entry->entry_count; k++) {
        const char *name = entry->queue_names[k];
        // Lengths must agree first, since comparing only length characters would accept a longer
        // name that begins with queue.
        if (strlen(name) == length && equal_nocase_n(name, queue, length) == 0)
            return k;
    }
    return 0;
}
