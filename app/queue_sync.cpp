#include "app/queue_sync.h"

#include <cstdio>
#include <cstring>

#include "app/exit_codes.h"
#include "app/workstation_queues.h"
#include "batch/creation_pass.h"
#include "store/queue_list_file.h"
#include "store/queue_list_snapshot.h"

namespace {

const char NO_QUEUE_LIST_WHY[] =
    "there is no queue.lst to give its node, and an existing queue is only replaced as "
    "queue.lst asks";

// Why a pipe queue of a product that queue.lst does not name stays.
void unnamed_why(const ProductEntry &entry, int queue_list_absent, char *why, size_t size)
{
    if (queue_list_absent)
        snprintf(why, size, "%s", NO_QUEUE_LIST_WHY);
    else
        snprintf(why, size,
                 "queue.lst does not name its product %s (no line under %s), and an existing "
                 "queue is only replaced as queue.lst asks",
                 entry.display_name, entry.section_header);
}

// An out-of-service queue that, once in service, would still be a pipe
// queue that queue.lst does not ask for.
bool unnamed_once_in_service(const ProductQueues &product, int slot)
{
    QueueSeen in_service = product.seen[slot];
    in_service.disabled = 0;
    in_service.stopped = 0;
    return queue_state(in_service, product.wanted[slot], 1, product.named) == QUEUE_STATE_UNNAMED;
}

// The queue's planned entry, under the product of this index and slot.
void plan_one(const ProductQueues &product, int index, int slot, QueueState state,
              int queue_list_absent, QueuePlan *plan)
{
    const ProductEntry &entry = ProductCatalogue[index];
    ProductCode code = entry.code;
    const char *queue = entry.queue_names[slot];
    const char *node = product.wanted[slot];
    PlannedQueue *planned = nullptr;
    switch (state) {
    case QUEUE_STATE_MISSING:
        plan_queue(plan, code, queue, node, PLAN_CREATE);
        return;
    case QUEUE_STATE_DIFFERS:
        if (plan_queue(plan, code, queue, node, PLAN_REPLACE) != nullptr)
            plan->overwrite[index][slot] = 1;
        return;
    case QUEUE_STATE_UNNAMED:
        planned = plan_queue(plan, code, queue, node, PLAN_LEAVE);
        if (planned != nullptr)
            unnamed_why(entry, queue_list_absent, planned->why, sizeof planned->why);
        return;
    case QUEUE_STATE_OUT_OF_SERVICE:
        planned = plan_queue(plan, code, queue, node, PLAN_SERVICE);
        if (planned == nullptr)
            return;
        planned->out_of_service = out_of_service_words(product.seen[slot]);
        if (unnamed_once_in_service(product, slot))
            unnamed_why(entry, queue_list_absent, planned->why, sizeof planned->why);
        return;
    case QUEUE_STATE_UNKNOWN:
        planned = plan_queue(plan, code, queue, node, PLAN_LEAVE);
        if (planned != nullptr)
            snprintf(planned->why, sizeof planned->why, "left as it was: its destination is %s",
                     product.seen[slot].destination);
        return;
    default:
        return;
    }
}

bool plan_leaves_a_differing_queue(const QueuePlan &plan)
{
    for (int i = 0; i < plan.count; i++) {
        if (strcmp(plan.queues[i].why, NO_QUEUE_LIST_WHY) == 0)
            return true;
    }
    return false;
}

}  // namespace

void plan_sync(const ProductQueues products[PRODUCT_COUNT],
               const QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS], int queue_list_absent,
               QueuePlan *plan)
{
    *plan = QueuePlan{};
    for (int i = 0; i < PRODUCT_COUNT; i++)
        plan->take_part[i] = products[i].installed;
    for (ProductCode code : CREATION_WALK) {
        int index = product_index(code);
        if (!products[index].installed)
            continue;
        const ProductEntry &entry = ProductCatalogue[index];
        for (int k = 1; k < entry.entry_count; k++) {
            int first = -1;
            int slot = 0;
            if (!first_in_walk(products, entry.queue_names[k], &first, &slot) || first != index ||
                slot != k)
                continue;
            plan_one(products[index], index, k, states[index][k], queue_list_absent, plan);
        }
    }
}

int sync_queues(ApplyReport *report)
{
    report->count = 0;
    report->event = EVENT_NONE;
    read_queue_list();
    if (!queue_list_nodes_known(report, "No queue was created or replaced"))
        return EXIT_QUEUES_NOT_CREATED;

    static ProductQueues products[PRODUCT_COUNT];
    for (int i = 0; i < PRODUCT_COUNT; i++)
        gather_product_queues(i, &products[i]);
    static QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS];
    judge_queues(products, 1, states);
    static QueuePlan plan;
    plan_sync(products, states, queue_list_seen.found == QUEUE_LIST_ABSENT, &plan);
    if (plan.count == 0) {
        if (!batch_library_usable(report,
                                  "Every queue of the installed products is as queue.lst asks"))
            return EXIT_QUEUES_NOT_CREATED;
        add_report_line(
            report, "Nothing to do: every queue of the installed products is as queue.lst asks.");
        return EXIT_NOTHING_TO_DO;
    }
    if (plan_leaves_a_differing_queue(plan)) {
        char line[APPLY_LINE_SIZE];
        snprintf(line, sizeof line,
                 "No queue is replaced: there is no queue.lst at %s, and without it every pipe "
                 "queue would be made a local one.",
                 queue_list_seen.path);
        add_report_line(report, line);
    }
    return run_planned_pass(plan, report);
}
