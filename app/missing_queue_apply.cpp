#include "app/missing_queue_apply.h"

#include "app/exit_codes.h"
#include "batch/creation_walk.h"
#include "batch/products_lacking_queues.h"
#include "batch/queue_key.h"
#include "store/config_state.h"
#include "store/queue_list_file.h"

namespace {

// Only the products that lack queues take part, and no queue is replaced.
// Each missing queue is asked for once, at its first appearance among them
// in the walk, with the node queue.lst gives it there: that one creates it.
void plan_missing(const int lacking[PRODUCT_COUNT], WorkList *list)
{
    list->count = 0;
    QueueAppearance appearances[WALK_APPEARANCE_COUNT];
    int count = first_appearances(lacking, appearances);
    for (int i = 0; i < count; i++) {
        const ProductEntry &entry = ProductCatalogue[appearances[i].index];
        const char *queue = entry.queue_names[appearances[i].slot];
        if (queue_key_exists(queue))
            continue;
        NodeSlots nodes = {};
        int32_t overwrite[MAX_QUEUE_SLOTS] = {};
        transfer_queue_config(CONFIG_LOAD, entry.code, nodes, overwrite);
        add_request(list, entry.code, queue, nodes[appearances[i].slot], REQUEST_CREATE);
    }
}

}  // namespace

int apply_missing_queues(WindowlessReport *report)
{
    clear_report(report);
    int lacking[PRODUCT_COUNT];
    if (products_lacking_queues(lacking) == 0) {
        if (!batch_library_usable(report, "Every installed product has all its queues"))
            return EXIT_QUEUES_NOT_CREATED;
        add_report_note(report, "Nothing to do: every installed product has all its queues.");
        add_nothing_to_do_summary(report, SCOPE_MISSING_QUEUES);
        return EXIT_DONE;
    }
    read_queue_list();
    report->queue_list_read = 1;
    if (!queue_list_nodes_known(report, "No queue was created"))
        return EXIT_QUEUES_NOT_CREATED;

    static WorkList list;
    plan_missing(lacking, &list);
    return run_planned_pass(list, SCOPE_MISSING_QUEUES, report);
}
