// What the runs without windows share: their report (the table's rows and
// the messages beside it), which -list, -apply, -sync and -check all fill
// and app/windowless_run.h writes; the check that queue.lst's nodes are
// known; and, for -apply and -sync, the creation pass run for their work
// list (batch/work_list.h), each row formatted from the pass's own record
// of that request.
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

#include "app/event_log.h"
#include "batch/replacement_recovery.h"
#include "batch/work_list.h"

// A row for every request a work list can hold, and for every row of -list
// (app/workstation_listing.h, fewer).
const int MAX_REPORT_ROWS = MAX_WORK_REQUESTS;
// The pass's report (a line per request at most), its heading and a few
// more; the replacements an earlier run left unfinished, under their
// heading.
const int MAX_REPORT_NOTES = MAX_WORK_REQUESTS + 10 + MAX_RECOVERY_LINES + 1;
const size_t WINDOWLESS_LINE_SIZE = 2600;

// The header of the table of -apply and -sync: each row a request's result.
extern const char RESULT_HEADER[];

// What one run reports, kept so that it can be written and logged.
struct WindowlessReport {
    // The table's rows, without the computer and the time.
    int row_count;
    char rows[MAX_REPORT_ROWS][WINDOWLESS_LINE_SIZE];
    // The messages beside the table, in their order; the summary is last.
    int note_count;
    char notes[MAX_REPORT_NOTES][WINDOWLESS_LINE_SIZE];
    // 1 once the run read queue.lst (-apply reads it only when a queue is
    // missing).
    int queue_list_read;
    // The event the run leaves (its level follows the damage,
    // app/outcome_damage.h): none when nothing was attempted, an error when
    // no queue could be tried (nodes unknown, the library unusable) or a
    // queue is worse than before.
    RunEventKind event;
};

void clear_report(WindowlessReport *report);
void add_report_row(WindowlessReport *report, const char *text);
void add_report_note(WindowlessReport *report, const char *text);
// Moves the last count messages before the others, in their order: what was
// done before the run's own work, noted once that work (which starts its
// report afresh) is done.
void move_last_notes_first(WindowlessReport *report, int count);

// How the rows of a run came out.
struct RunTally {
    int created;
    int replaced;
    int in_service;
    int not_done;
    int conflicts;
};

// What a run's work list covers.
enum WorkScope {
    SCOPE_MISSING_QUEUES,     // -apply: the missing queues only
    SCOPE_WHOLE_WORKSTATION,  // -sync: every queue of the installed products
};

// The last message: "summary: 1 created, 0 replaced, 0 put in service, 0
// not done, 0 in conflict; the workstation is in line" (the whole
// workstation), "...; all done" (the missing queues), or "not" before
// either when done is false.
void add_summary_note(WindowlessReport *report, const RunTally &tally, WorkScope scope, bool done);

// The summary of a run that found nothing to do: nothing counted, all done.
void add_nothing_to_do_summary(WindowlessReport *report, WorkScope scope);

// True when the list creates, replaces or puts in service a queue.
bool plan_changes_queues(const WorkList &list);

// "; it follows ZY_Clash's node: queue.lst gives ZY_Clash local, ZY_Projec
// SRV2", for a request whose queue's products disagree; "" otherwise.
void conflict_words(const QueueRequest &request, char *text, size_t size);

// 1 when queue.lst was read or truly is not there. Otherwise (the file
// unreadable, its location not to be known) adds the message
// "<nothing_done>: <why>", gives the report an error event and answers 0:
// without the project's nodes every remote queue would be made a local one.
int queue_list_nodes_known(WindowlessReport *report, const char *nothing_done);

// 1 when jobvex.dll can be used (bound now when no call has bound it).
// Otherwise adds the message "<nothing_to_do>, but jobvex.dll could not be
// used: ...", gives the report an error event and answers 0: a run with
// nothing to do must still say that none of its work could have been done.
int batch_library_usable(WindowlessReport *report, const char *nothing_to_do);

// Runs the work list through the creation pass, then adds one row per
// request from the pass's record of it (the one at the request's index),
// the pass's report and the summary, and gives the report its event.
// For a list of the whole workstation (-sync) all done means the
// workstation is in line. Answers EXIT_DONE when every request was done as asked and none
// was to leave its queue, else EXIT_QUEUES_NOT_CREATED.
int run_planned_pass(const WorkList &list, WorkScope scope, WindowlessReport *report);
