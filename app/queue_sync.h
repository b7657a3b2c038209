// The work of -sync: brings every installed product's queues in line with
// queue.lst. What -apply does (the missing queues created with queue.lst's
// nodes, queue.lst only read), and every queue whose state is "differs"
// (app/queue_state.h, the rule of -list) replaced through the creation
// pass, as the dialog's OK would with "Read Data from ASCII file" and
// "Overwrite Existing Queue" ticked for that queue alone; the pass keeps the
// old queue's description and makes it again when its replacement fails.
// A queue "out of service" is enabled and started again. A queue whose
// state is "unknown" or "unnamed" is left and reported: only what queue.lst
// says replaces a queue, and a product it does not name (no queue.lst at
// all, a section missing or cut short) says nothing, although a missing
// queue of that product is still created local, as the file's format means.
// A shared queue in "conflict" follows the first product of the walk, as the
// creation pass always made it, and counts as not in line until queue.lst
// gives it one node.
//
// Its rows: the table of app/fleet_pass.h (created, replaced, put in service,
// not created, not replaced and why); its messages: nothing to do, nothing
// could be done, no queue.lst, the pass's report, the summary.
#pragma once

#include "app/fleet_pass.h"
#include "app/queue_state.h"

// The plan for judged queues: every installed product takes part; each
// queue once, under the first installed product of the walk that has it
// (the one whose appearance creates or replaces it): missing, created;
// differs, replaced (its overwrite flag alone 1); out of service, put in
// service (and said to be left when it is also unnamed); unnamed, left with
// the reason, which says there is no queue.lst when queue_list_absent;
// unknown, left with its destination's reason. A queue in conflict is
// planned by its state against the first product's node, or left when it
// is as that node asks, and carries the conflict.
void plan_sync(const ProductQueues products[PRODUCT_COUNT],
               const QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS], int queue_list_absent,
               QueuePlan *plan);

// What -sync and -check both stand on: the workstation as seen and judged
// against queue.lst, and the plan -sync runs.
struct SyncPicture {
    ProductQueues products[PRODUCT_COUNT];
    QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS];
    int queue_list_absent;
    QueuePlan plan;
};

// Reads queue.lst, sees and judges every queue, and plans. Answers 0 when
// queue.lst's nodes could not be had (with the message "<nothing_done>:
// <why>" and an error event; no plan), else 1.
int plan_workstation_sync(SyncPicture *picture, ApplyReport *report, const char *nothing_done);

// With no queue.lst at all, the message that no existing queue is replaced,
// when the plan leaves one for that reason.
void note_no_queue_list(const SyncPicture &picture, ApplyReport *report);

// Answers the exit code: 0 the workstation is in line at the end, changed or
// not; 3 it is not (something was not done or was left, or queue.lst's nodes
// could not be had: then nothing is done).
int sync_queues(ApplyReport *report);
