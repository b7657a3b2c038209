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
// Its rows: the table of app/windowless_report.h (created, replaced, put in service,
// not created, not replaced and why); its messages: nothing to do, nothing
// could be done, no queue.lst, the pass's report, the summary.
#pragma once

#include "app/queue_state.h"
#include "app/windowless_report.h"

// The work list for judged queues: each queue of the installed products
// once, at its first appearance in the walk (batch/creation_walk.h), with
// the node queue.lst gives it there: missing, created; differs, replaced;
// out of service, put in service (and said to be left when it is also
// unnamed); unnamed, left because there is no queue.lst when
// queue_list_absent, else because queue.lst does not name its product;
// unknown, left with its destination's reason; ok, not in the list. A queue
// in conflict is asked for by its state against the first product's node,
// or left when it is as that node asks, and carries the conflict.
void plan_sync(const ProductQueues products[PRODUCT_COUNT],
               const QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS], int queue_list_absent,
               WorkList *list);

// What -sync and -check both stand on: the workstation as seen and judged
// against queue.lst, and the work list -sync runs.
struct SyncPicture {
    ProductQueues products[PRODUCT_COUNT];
    QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS];
    int queue_list_absent;
    WorkList list;
};

// Reads queue.lst, sees and judges every queue, and makes the work list.
// Answers 0 when queue.lst's nodes could not be had (with the message
// "<nothing_done>: <why>" and an error event; no list), else 1.
int plan_workstation_sync(SyncPicture *picture, WindowlessReport *report, const char *nothing_done);

// With no queue.lst at all, the message that no existing queue is replaced,
// when the list leaves one for that reason.
void note_no_queue_list(const SyncPicture &picture, WindowlessReport *report);

// Answers the exit code: 0 the workstation is in line at the end, changed or
// not; 3 it is not (something was not done or was left, or queue.lst's nodes
// could not be had: then nothing is done).
int sync_queues(WindowlessReport *report);
