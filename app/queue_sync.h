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
//
// Its lines: a message when nothing was to be done or nothing could be, or
// the table of app/fleet_pass.h (created, replaced, put in service, not
// created, not replaced and why), then the pass's report.
#pragma once

#include "app/fleet_pass.h"
#include "app/queue_state.h"

// The work list for judged queues: each queue of the installed products
// once, at its first appearance in the walk (batch/creation_walk.h), with
// the node queue.lst gives it there: missing, created; differs, replaced;
// out of service, put in service (and said to be left when it is also
// unnamed); unnamed, left because there is no queue.lst when
// queue_list_absent, else because queue.lst does not name its product;
// unknown, left with its destination's reason; ok, not in the list.
void plan_sync(const ProductQueues products[PRODUCT_COUNT],
               const QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS], int queue_list_absent,
               WorkList *list);

// Answers the exit code: 0 something was changed and all was done, 3
// something was not (or queue.lst's nodes could not be had: then nothing is
// done), 4 every queue already in line.
int sync_queues(ApplyReport *report);
