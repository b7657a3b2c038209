// What -apply, -sync and -check share: their report (the table's rows and
// the messages beside it), the check that queue.lst's nodes are known, and
// the creation pass run for a chosen set of queues, each row formatted from
// the pass's own record of that queue.
//
// The table of -apply and -sync (app/report_fields.h), after the computer
// and the run's time that begin every row (app/run_stamp.h):
//   product  queue  result  detail
// one row per queue that was to be created, replaced or put in service, or
// was left and why. The messages (nothing to do, nothing could be done, the
// pass's end-of-pass report, the summary) go beside the table, on standard
// error.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/event_log.h"
#include "app/queue_state.h"
#include "batch/replacement_recovery.h"
#include "common/product_catalogue.h"
#include "store/config_state.h"

// More than the walk has queues.
const int MAX_PLANNED = 40;
const int MAX_APPLY_LINES = MAX_PLANNED;
// The pass's report (a line per queue at most), its heading and a few more;
// the replacements an earlier run left unfinished, under their heading.
const int MAX_REPORT_NOTES = MAX_PLANNED + 10 + MAX_RECOVERY_LINES + 1;
const size_t APPLY_LINE_SIZE = 2600;

extern const char APPLY_HEADER[];

// What one run reports, kept so that it can be written and logged.
struct ApplyReport {
    // The table's rows, without the computer and the time.
    int count;
    char lines[MAX_APPLY_LINES][APPLY_LINE_SIZE];
    // The messages beside the table, in their order; the summary is last.
    int note_count;
    char notes[MAX_REPORT_NOTES][APPLY_LINE_SIZE];
    // 1 once the run read queue.lst (-apply reads it only when a queue is
    // missing).
    int queue_list_read;
    // The event the run leaves (its level follows the damage,
    // app/outcome_damage.h): none when nothing was attempted, an error when
    // no queue could be tried (nodes unknown, the library unusable) or a
    // queue is worse than before.
    RunEventKind event;
};

void clear_report(ApplyReport *report);
void add_report_line(ApplyReport *report, const char *text);
void add_report_note(ApplyReport *report, const char *text);
// Moves the last count messages before the others, in their order: what was
// done before the run's own work, noted once that work (which starts its
// report afresh) is done.
void move_last_notes_first(ApplyReport *report, int count);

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
    // 1 when it is left (PLAN_LEAVE, or PLAN_SERVICE with why) because
    // queue.lst does not name its product.
    int unnamed;
    // PLAN_SERVICE: what "out of service" was ("disabled", "stopped", ...).
    const char *out_of_service;
    // 1 when queue.lst gives this shared queue different nodes under the
    // products of conflict; the plan follows the first of them.
    int conflicting;
    QueueConflict conflict;
};

struct QueuePlan {
    // 1 when the plan covers every queue of the installed products (-sync):
    // all done then means the workstation is in line.
    int whole_workstation;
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

// How the rows of a run came out.
struct RunTally {
    int created;
    int replaced;
    int in_service;
    int not_done;
    int conflicts;
};

// The last message: "summary: 1 created, 0 replaced, 0 put in service, 0
// not done, 0 in conflict; the workstation is in line" (-sync), "...; all
// done" (-apply), or "not" before either when done is false.
void add_summary_note(ApplyReport *report, const RunTally &tally, bool whole_workstation,
                      bool done);

// 1 when the plan creates, replaces or puts in service a queue.
bool plan_changes_queues(const QueuePlan &plan);

// "; it follows ZY_Clash's node: queue.lst gives ZY_Clash local, ZY_Projec
// SRV2", for a queue whose products disagree; "" otherwise.
void conflict_words(const PlannedQueue &planned, char *text, size_t size);

// 1 when queue.lst was read or truly is not there. Otherwise (the file
// unreadable, its location not to be known) adds the message
// "<nothing_done>: <why>", gives the report an error event and answers 0:
// without the project's nodes every remote queue would be made a local one.
int queue_list_nodes_known(ApplyReport *report, const char *nothing_done);

// 1 when jobvex.dll can be used (bound now when no call has bound it).
// Otherwise adds the message "<nothing_to_do>, but jobvex.dll could not be
// used: ...", gives the report an error event and answers 0: a run with
// nothing to do must still say that none of its work could have been done.
int batch_library_usable(ApplyReport *report, const char *nothing_to_do);

// Runs the creation pass for the plan when it creates or replaces anything,
// then enables (22) and starts (8) every queue planned to be put in
// service, then adds one row per planned queue, the pass's report and the
// summary, and gives the report its event. Answers EXIT_DONE when every
// planned queue was done as planned and nothing was left (the workstation
// is then in line), else EXIT_QUEUES_NOT_CREATED.
int run_planned_pass(const QueuePlan &plan, ApplyReport *report);
