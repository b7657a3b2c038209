#include "app/queue_sync.h"

#include <cstdio>

#include "app/exit_codes.h"
#include "app/workstation_queues.h"
#include "batch/creation_walk.h"
#include "store/queue_list_file.h"
#include "store/queue_list_snapshot.h"

namespace {

const char NO_QUEUE_LIST_WHY[] =
    "there is no queue.lst to give its node, and an existing queue is only replaced as "
    "queue.lst asks";

// Why a pipe queue of a product that queue.lst does not name stays.
void unnamed_why(const ProductEntry &entry, int queue_list_absent, QueueRequest *request)
{
    char *why = request->detail;
    size_t size = sizeof request->detail;
    if (queue_list_absent) {
        request->reason = LEAVE_NO_QUEUE_LIST;
        snprintf(why, size, "%s", NO_QUEUE_LIST_WHY);
        return;
    }
    request->reason = LEAVE_PRODUCT_NOT_NAMED;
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

// The queue's request, under the product of this index and slot.
void plan_one(const ProductQueues &product, int index, int slot, QueueState state,
              int queue_list_absent, WorkList *list)
{
    const ProductEntry &entry = ProductCatalogue[index];
    ProductCode code = entry.code;
    const char *queue = entry.queue_names[slot];
    const char *node = product.wanted[slot];
    QueueRequest *request = nullptr;
    switch (state) {
    case QUEUE_STATE_MISSING:
        add_request(list, code, queue, node, REQUEST_CREATE);
        return;
    case QUEUE_STATE_DIFFERS:
        add_request(list, code, queue, node, REQUEST_REPLACE);
        return;
    case QUEUE_STATE_UNNAMED:
        request = add_request(list, code, queue, node, REQUEST_LEAVE);
        if (request != nullptr)
            unnamed_why(entry, queue_list_absent, request);
        return;
    case QUEUE_STATE_OUT_OF_SERVICE:
        request = add_request(list, code, queue, node, REQUEST_PUT_IN_SERVICE);
        if (request == nullptr)
            return;
        request->out_of_service = out_of_service_words(product.seen[slot]);
        if (unnamed_once_in_service(product, slot))
            unnamed_why(entry, queue_list_absent, request);
        return;
    case QUEUE_STATE_UNKNOWN:
        request = add_request(list, code, queue, node, REQUEST_LEAVE);
        if (request == nullptr)
            return;
        request->reason = LEAVE_DESTINATION_UNKNOWN;
        snprintf(request->detail, sizeof request->detail, "left as it was: its destination is %s",
                 product.seen[slot].destination);
        return;
    default:
        return;
    }
}

bool plan_leaves_a_differing_queue(const WorkList &list)
{
    for (int i = 0; i < list.count; i++) {
        if (list.requests[i].reason == LEAVE_NO_QUEUE_LIST)
            return true;
    }
    return false;
}

}  // namespace

void plan_sync(const ProductQueues products[PRODUCT_COUNT],
               const QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS], int queue_list_absent,
               WorkList *list)
{
    list->count = 0;
    int installed[PRODUCT_COUNT];
    for (int i = 0; i < PRODUCT_COUNT; i++)
        installed[i] = products[i].installed;
    QueueAppearance appearances[WALK_APPEARANCE_COUNT];
    int count = first_appearances(installed, appearances);
    for (int i = 0; i < count; i++) {
        int index = appearances[i].index;
        int slot = appearances[i].slot;
        plan_one(products[index], index, slot, states[index][slot], queue_list_absent, list);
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
    static WorkList list;
    plan_sync(products, states, queue_list_seen.found == QUEUE_LIST_ABSENT, &list);
    if (list.count == 0) {
        if (!batch_library_usable(report,
                                  "Every queue of the installed products is as queue.lst asks"))
            return EXIT_QUEUES_NOT_CREATED;
        add_report_line(
            report, "Nothing to do: every queue of the installed products is as queue.lst asks.");
        return EXIT_NOTHING_TO_DO;
    }
    if (plan_leaves_a_differing_queue(list)) {
        char line[APPLY_LINE_SIZE];
        snprintf(line, sizeof line,
                 "No queue is replaced: there is no queue.lst at %s, and without it every pipe "
                 "queue would be made a local one.",
                 queue_list_seen.path);
        add_report_line(report, line);
    }
    return run_planned_pass(list, report);
}
