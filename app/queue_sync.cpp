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

// The queue's planned entry, under the product of this index and slot;
// null for a queue as queue.lst asks.
PlannedQueue *plan_one(const ProductQueues &product, int index, int slot, QueueState state,
                       int queue_list_absent, QueuePlan *plan)
{
    const ProductEntry &entry = ProductCatalogue[index];
    ProductCode code = entry.code;
    const char *queue = entry.queue_names[slot];
    const char *node = product.wanted[slot];
    PlannedQueue *planned = nullptr;
    switch (state) {
    case QUEUE_STATE_MISSING:
        return plan_queue(plan, code, queue, node, PLAN_CREATE);
    case QUEUE_STATE_DIFFERS:
        planned = plan_queue(plan, code, queue, node, PLAN_REPLACE);
        if (planned != nullptr)
            plan->overwrite[index][slot] = 1;
        return planned;
    case QUEUE_STATE_UNNAMED:
        planned = plan_queue(plan, code, queue, node, PLAN_LEAVE);
        if (planned != nullptr) {
            planned->unnamed = 1;
            unnamed_why(entry, queue_list_absent, planned->why, sizeof planned->why);
        }
        return planned;
    case QUEUE_STATE_OUT_OF_SERVICE:
        planned = plan_queue(plan, code, queue, node, PLAN_SERVICE);
        if (planned == nullptr)
            return nullptr;
        planned->out_of_service = out_of_service_words(product.seen[slot]);
        if (unnamed_once_in_service(product, slot)) {
            planned->unnamed = 1;
            unnamed_why(entry, queue_list_absent, planned->why, sizeof planned->why);
        }
        return planned;
    case QUEUE_STATE_UNKNOWN:
        planned = plan_queue(plan, code, queue, node, PLAN_LEAVE);
        if (planned != nullptr)
            snprintf(planned->why, sizeof planned->why, "left as it was: its destination is %s",
                     product.seen[slot].destination);
        return planned;
    default:
        return nullptr;
    }
}

// A shared queue that queue.lst gives two nodes: planned by its state
// against the first product's node, and left with the reason when it is
// already as that node asks.
void plan_conflicting(const ProductQueues &product, int index, int slot,
                      const QueueConflict &conflict, int queue_list_absent, QueuePlan *plan)
{
    QueueState state = queue_state(product.seen[slot], product.wanted[slot], 1, product.named);
    PlannedQueue *planned = plan_one(product, index, slot, state, queue_list_absent, plan);
    const ProductEntry &entry = ProductCatalogue[index];
    if (planned == nullptr) {
        planned =
            plan_queue(plan, entry.code, entry.queue_names[slot], product.wanted[slot], PLAN_LEAVE);
        if (planned == nullptr)
            return;
        char products[200];
        format_conflict(conflict, products, sizeof products);
        snprintf(planned->why, sizeof planned->why,
                 "it is as %s's node asks, the first the creation pass reaches, but queue.lst "
                 "gives %s: it stays so until queue.lst gives it one node",
                 entry.display_name, products);
    }
    planned->conflicting = 1;
    planned->conflict = conflict;
}

bool plan_leaves_an_unnamed_queue(const QueuePlan &plan)
{
    for (int i = 0; i < plan.count; i++) {
        if (plan.queues[i].unnamed)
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
    plan->whole_workstation = 1;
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
            QueueConflict conflict;
            if (states[index][k] == QUEUE_STATE_CONFLICT &&
                queue_conflict(products, entry.queue_names[k], &conflict))
                plan_conflicting(products[index], index, k, conflict, queue_list_absent, plan);
            else
                plan_one(products[index], index, k, states[index][k], queue_list_absent, plan);
        }
    }
}

int plan_workstation_sync(SyncPicture *picture, ApplyReport *report, const char *nothing_done)
{
    read_queue_list();
    report->queue_list_read = 1;
    if (!queue_list_nodes_known(report, nothing_done))
        return 0;
    for (int i = 0; i < PRODUCT_COUNT; i++)
        gather_product_queues(i, &picture->products[i]);
    judge_queues(picture->products, 1, picture->states);
    picture->queue_list_absent = queue_list_seen.found == QUEUE_LIST_ABSENT;
    plan_sync(picture->products, picture->states, picture->queue_list_absent, &picture->plan);
    return 1;
}

void note_no_queue_list(const SyncPicture &picture, ApplyReport *report)
{
    if (!picture.queue_list_absent || !plan_leaves_an_unnamed_queue(picture.plan))
        return;
    char line[APPLY_LINE_SIZE];
    snprintf(line, sizeof line,
             "No queue is replaced: there is no queue.lst at %s, and without it every pipe "
             "queue would be made a local one.",
             queue_list_seen.path);
    add_report_note(report, line);
}

int sync_queues(ApplyReport *report)
{
    clear_report(report);
    static SyncPicture picture;
    if (!plan_workstation_sync(&picture, report, "No queue was created or replaced"))
        return EXIT_QUEUES_NOT_CREATED;
    if (picture.plan.count == 0) {
        if (!batch_library_usable(report,
                                  "Every queue of the installed products is as queue.lst asks"))
            return EXIT_QUEUES_NOT_CREATED;
        add_report_note(
            report, "Nothing to do: every queue of the installed products is as queue.lst asks.");
        add_summary_note(report, RunTally{}, true, true);
        report->event = EVENT_RUN_IN_LINE;
        return EXIT_DONE;
    }
    note_no_queue_list(picture, report);
    return run_planned_pass(picture.plan, report);
}
