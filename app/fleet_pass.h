// What -apply and -sync share: their report's lines, the check that
// queue.lst's nodes are known, and the creation pass run for a chosen set of
// queues, each line formatted from the pass's own record of that queue.
//
// The table of their lines (app/report_fields.h):
//   product  queue  result  detail
// one line per queue that was to be created or replaced, or was left and
// why, then the pass's end-of-pass report when it has lines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/event_log.h"
#include "common/product_catalogue.h"
#include "store/config_state.h"

const int MAX_APPLY_LINES = 80;
const size_t APPLY_LINE_SIZE = 2600;

extern const char APPLY_HEADER[];

// The output lines of one run, kept so that they can be written and logged.
struct ApplyReport {
    int count;
    char lines[MAX_APPLY_LINES][APPLY_LINE_SIZE];
    // The event the run leaves: none when nothing was attempted, an error
    // when no queue could be tried (nodes unknown, the library unusable).
    RunEventKind event;
};

void add_report_line(ApplyReport *report, const char *text);

enum PlannedAction {
    PLAN_CREATE,   // missing: the pass creates it
    PLAN_REPLACE,  // differs: the pass replaces it (its overwrite flag is 1)
    PLAN_LEAVE,    // not to be touched; why says why
    PLAN_SERVICE,  // out of service: enabled and started after the pass; when why
                   // is given, it is also left as it is not asked to be, and why
};

const size_t PLAN_WHY_SIZE = 2000;

// A queue a run means to create, replace or leave, under the product whose
// appearance of it in the pass's walk does the work.
struct PlannedQueue {
    ProductCode product;
    const char *queue;
    char node[NODE_NAME_SIZE];  // what it is to become; "" for a local queue
    PlannedAction action;
    char why[PLAN_WHY_SIZE];
    // PLAN_SERVICE: what "out of service" was ("disabled", "stopped", ...).
    const char *out_of_service;
};

// More than the walk has queues.
const int MAX_PLANNED = 40;

struct QueuePlan {
    int count;
    PlannedQueue queues[MAX_PLANNED];
    // Which products the pass walks, and for each slot whether it replaces
    // an existing queue (1) or leaves it (0).
    int take_part[PRODUCT_COUNT];
    int32_t overwrite[PRODUCT_COUNT][MAX_QUEUE_SLOTS];
};

// Adds a queue to the plan (nothing when it is full); answers the entry.
PlannedQueue *plan_queue(QueuePlan *plan, ProductCode code, const char *queue, const char *node,
                         PlannedAction action);

// 1 when queue.lst was read or truly is not there. Otherwise (the file
// unreadable, its location not to be known) adds the line "<nothing_done>:
// <why>", gives the report an error event and answers 0: without the
// project's nodes every remote queue would be made a local one.
int queue_list_nodes_known(ApplyReport *report, const char *nothing_done);

// 1 when jobvex.dll can be used (bound now when no call has bound it).
// Otherwise adds the line "<nothing_to_do>, but jobvex.dll could not be
// used: ...", gives the report an error event and answers 0: a run with
// nothing to do must still say that none of its work could have been done.
int batch_library_usable(ApplyReport *report, const char *nothing_to_do);

// Runs the creation pass for the plan when it creates or replaces anything,
// then enables (22) and starts (8) every queue planned to be put in
// service, then adds the table's header, one line per planned queue and the
// pass's report, and gives the report its event. Answers EXIT_DONE when
// every planned queue was done as planned and nothing was left, else
// EXIT_QUEUES_NOT_CREATED.
int run_planned_pass(const QueuePlan &plan, ApplyReport *report);
