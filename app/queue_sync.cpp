#include "app/queue_sync.h"

#include <cstdio>

#include "app/exit_codes.h"
#include "app/workstation_queues.h"
#include "batch/creation_walk.h"
#include "common/text_copy.h"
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
        copy_text(why, size, NO_QUEUE_LIST_WHY);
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
    return queue_state(in_service, product.wanted[slot], NODES_KNOWN, product.named) ==
           QUEUE_STATE_UNNAMED;
}

// The queue's request, under the product of this index and slot; null for
// a queue as queue.lst asks.
QueueRequest *plan_one(const ProductQueues &product, int index, int slot, QueueState state,
                       int queue_list_absent, WorkList *list)
{
    const ProductEntry &entry = ProductCatalogue[index];
    ProductCode code = entry.code;
    const char *queue = entry.queue_names[slot];
    const char *node = product.wanted[slot];
    QueueRequest *request = nullptr;
    switch (state) {
    case QUEUE_STATE_MISSING:
        return add_request(list, code, queue, node, REQUEST_CREATE);
    case QUEUE_STATE_DIFFERS:
        return add_request(list, code, queue, node, REQUEST_REPLACE);
    case QUEUE_STATE_UNNAMED:
        request = add_request(list, code, queue, node, REQUEST_LEAVE);
        if (request != nullptr)
            unnamed_why(entry, queue_list_absent, request);
        return request;
    case QUEUE_STATE_OUT_OF_SERVICE:
        request = add_request(list, code, queue, node, REQUEST_PUT_IN_SERVICE);
        if (request == nullptr)
            return nullptr;
        request->out_of_service = out_of_service_words(product.seen[slot]);
        if (unnamed_once_in_service(product, slot))
            unnamed_why(entry, queue_list_absent, request);
        return request;
    case QUEUE_STATE_UNKNOWN:
        request = add_request(list, code, queue, node, REQUEST_LEAVE);
        if (request == nullptr)
            return nullptr;
        request->reason = LEAVE_DESTINATION_UNKNOWN;
        snprintf(request->detail, sizeof request->detail, "left as it was: its destination is %s",
                 product.seen[slot].destination);
        return request;
    default:
        return nullptr;
    }
}

// A shared queue that queue.lst gives two nodes: asked for by its state
// against the first product's node, and left with the reason when it is
// already as that node asks.
void plan_conflicting(const ProductQueues &product, int index, int slot,
                      const QueueConflict &conflict, int queue_list_absent, WorkList *list)
{
    QueueState state =
        queue_state(product.seen[slot], product.wanted[slot], NODES_KNOWN, product.named);
    QueueRequest *request = plan_one(product, index, slot, state, queue_list_absent, list);
    const ProductEntry &entry = ProductCatalogue[index];
    if (request == nullptr) {
        request = add_request(list, entry.code, entry.queue_names[slot], product.wanted[slot],
                              REQUEST_LEAVE);
        if (request == nullptr)
            return;
        request->reason = LEAVE_NODES_IN_CONFLICT;
        char products[200];
        format_conflict(conflict, products, sizeof products);
        snprintf(request->detail, sizeof request->detail,
                 "it is as %s's node asks, the first the creation pass reaches, but queue.lst "
                 "gives %s: it stays so until queue.lst gives it one node",
                 entry.display_name, products);
    }
    request->conflict = conflict;
}

bool leaves_a_queue_for_want_of_queue_list(const WorkList &list)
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
    installed_products(products, installed);
    QueueAppearance appearances[WALK_APPEARANCE_COUNT];
    int count = first_appearances(installed, appearances);
    for (int i = 0; i < count; i++) {
        int index = appearances[i].index;
        int slot = appearances[i].slot;
        const char *queue = ProductCatalogue[index].queue_names[slot];
        QueueConflict conflict;
        if (states[index][slot] == QUEUE_STATE_CONFLICT &&
            queue_conflict(products, queue, &conflict))
            plan_conflicting(products[index], index, slot, conflict, queue_list_absent, list);
        else
            plan_one(products[index], index, slot, states[index][slot], queue_list_absent, list);
    }
}

int plan_workstation_sync(SyncPicture *picture, WindowlessReport *report, const char *nothing_done)
{
    read_queue_list();
    report->queue_list_read = 1;
    if (!queue_list_nodes_known(report, nothing_done))
        return 0;
    for (int i = 0; i < PRODUCT_COUNT; i++)
        gather_product_queues(i, &picture->products[i]);
    judge_queues(picture->products, NODES_KNOWN, picture->states);
    picture->queue_list_absent = queue_list_seen.found == QUEUE_LIST_ABSENT;
    plan_sync(picture->products, picture->states, picture->queue_list_absent, &picture->list);
    return 1;
}

void note_no_queue_list(const SyncPicture &picture, WindowlessReport *report)
{
    if (!leaves_a_queue_for_want_of_queue_list(picture.list))
        return;
    char line[WINDOWLESS_LINE_SIZE];
    snprintf(line, sizeof line,
             "No queue is replaced: there is no queue.lst at %s, and without it every pipe "
             "queue would be made a local one.",
             queue_list_seen.path);
    add_report_note(report, line);
}

int sync_queues(WindowlessReport *report)
{
    clear_report(report);
    static SyncPicture picture;
    if (!plan_workstation_sync(&picture, report, "No queue was created or replaced"))
        return EXIT_QUEUES_NOT_CREATED;
    if (picture.list.count == 0) {
        if (!batch_library_usable(report,
                                  "Every queue of the installed products is as queue.lst asks"))
            return EXIT_QUEUES_NOT_CREATED;
        add_report_note(
            report, "Nothing to do: every queue of the installed products is as queue.lst asks.");
        add_nothing_to_do_summary(report, SCOPE_WHOLE_WORKSTATION);
        report->event = EVENT_RUN_IN_LINE;
        return EXIT_DONE;
    }
    note_no_queue_list(picture, report);
    return run_planned_pass(picture.list, SCOPE_WHOLE_WORKSTATION, report);
}
