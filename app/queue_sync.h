// The work of -sync: brings every installed product's queues in line with
// queue.lst. What -apply does (the missing queues created with queue.lst's
// nodes, queue.lst only read), and every queue whose state is "differs"
// (app/queue_state.h, the rule of -list) replaced through the creation
// pass, as the dialog's OK would with "Read Data from ASCII file" and
// "Overwrite Existing Queue" ticked for that queue alone; the pass keeps the
// old queue's description and makes it again when its replacement fails.
// A queue whose state is "unknown" is left and reported. Without any
// queue.lst nothing is replaced: every pipe queue would differ from the
// local queue that no file means.
//
// Its lines: a message when nothing was to be done or nothing could be, or
// the table of app/fleet_pass.h (created, replaced, not created, not
// replaced and why), then the pass's report.
#pragma once

#include "app/fleet_pass.h"
#include "app/queue_state.h"

// The plan for judged queues: every installed product takes part; each
// queue once, under the first installed product of the walk that has it
// (the one whose appearance creates or replaces it): missing, created;
// differs, replaced (its overwrite flag alone 1), or left when
// queue_list_absent; unknown, left with its destination's reason.
void plan_sync(const ProductQueues products[PRODUCT_COUNT],
               const QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS], int queue_list_absent,
               QueuePlan *plan);

// Answers the exit code: 0 something was changed and all was done, 3
// something was not (or queue.lst's nodes could not be had: then nothing is
// done), 4 every queue already in line.
int sync_queues(ApplyReport *report);
