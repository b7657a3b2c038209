#include "app/workstation_queues.h"

#include <windows.h>

#include <cstdio>

#include "batch/queue_discovery.h"
#include "batch/queue_key.h"
#include "batch/queue_record.h"
#include "common/error_text.h"
#include "common/text_copy.h"
#include "products/product_installed.h"
#include "store/config_state.h"

void see_queue(const char *queue, QueueSeen *seen)
{
    *seen = QueueSeen{};
    seen->exists = queue_key_exists(queue);
    if (!seen->exists)
        return;
    static QueueDescription description;
    description = QueueDescription{};
    LONG status = 0;
    int found = describe_queue(queue, &description, &status);
    if (found == QUEUE_NOT_KNOWN) {
        char reason[600];
        status_text(status, reason, sizeof reason);
        snprintf(seen->destination, sizeof seen->destination,
                 "unknown: the batch service could not describe it (%s)", reason);
        return;
    }
    if (found == QUEUE_DESTINATION_UNKNOWN) {
        snprintf(seen->destination, sizeof seen->destination, "unknown: %s",
                 description.unknown_reason);
        return;
    }
    seen->known = 1;
    seen->disabled = description.enabled_state == SWITCH_OFF;
    seen->stopped = description.started_state == SWITCH_OFF;
    if (description.kind == QUEUE_KIND_BATCH) {
        seen->batch = 1;
        copy_text(seen->destination, sizeof seen->destination, "local");
        return;
    }
    copy_text(seen->node, sizeof seen->node, description.node);
    copy_text(seen->destination, sizeof seen->destination, description.entry);
}

int gather_product_queues(int index, ProductQueues *product)
{
    const ProductEntry &entry = ProductCatalogue[index];
    *product = ProductQueues{};
    int32_t overwrite[MAX_QUEUE_SLOTS] = {};
    transfer_queue_config(CONFIG_LOAD, entry.code, product->wanted, overwrite);
    product->installed = product_installed(entry.code) ? 1 : 0;
    product->named = queue_list_named[index];
    int asked = 0;
    for (int k = 1; k < entry.entry_count; k++) {
        see_queue(entry.queue_names[k], &product->seen[k]);
        asked += product->seen[k].exists;
    }
    return asked;
}
