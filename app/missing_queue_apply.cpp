#include "app/missing_queue_apply.h"

#include <cstring>

#include "app/exit_codes.h"
#include "batch/creation_pass.h"
#include "batch/products_lacking_queues.h"
#include "batch/queue_key.h"
#include "store/queue_list_file.h"

namespace {

bool planned(const QueuePlan &plan, const char *queue)
{
    for (int i = 0; i < plan.count; i++) {
        if (strcmp(plan.queues[i].queue, queue) == 0)
            return true;
    }
    return false;
}

// Only the products that lack queues take part, and none may replace a
// queue (every overwrite flag stays 0). Each missing queue is planned once,
// under the first product of the walk that asks for it: that one creates it.
void plan_missing(const int lacking[PRODUCT_COUNT], QueuePlan *plan)
{
    for (int i = 0; i < PRODUCT_COUNT; i++)
        plan->take_part[i] = lacking[i];
    for (ProductCode code : CREATION_WALK) {
        int index = product_index(code);
        if (!lacking[index])
            continue;
        const ProductEntry &entry = ProductCatalogue[index];
        NodeSlots nodes = {};
        int32_t overwrite[MAX_QUEUE_SLOTS] = {};
        transfer_queue_config(CONFIG_LOAD, code, nodes, overwrite);
        for (int k = 1; k < entry.entry_count; k++) {
            const char *queue = entry.queue_names[k];
            if (!queue_key_exists(queue) && !planned(*plan, queue))
                plan_queue(plan, code, queue, nodes[k], PLAN_CREATE);
        }
    }
}

}  // namespace

int apply_missing_queues(ApplyReport *report)
{
    clear_report(report);
    int lacking[PRODUCT_COUNT];
    if (products_lacking_queues(lacking) == 0) {
        if (!batch_library_usable(report, "Every installed product has all its queues"))
            return EXIT_QUEUES_NOT_CREATED;
        add_report_note(report, "Nothing to do: every installed product has all its queues.");
        add_summary_note(report, RunTally{}, false, true);
        return EXIT_DONE;
    }
    read_queue_list();
    report->queue_list_read = 1;
    if (!queue_list_nodes_known(report, "No queue was created"))
        return EXIT_QUEUES_NOT_CREATED;

    static QueuePlan plan;
    plan = QueuePlan{};
    plan_missing(lacking, &plan);
    return run_planned_pass(plan, report);
}
