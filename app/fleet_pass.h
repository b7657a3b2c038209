// What -apply and -sync share: their report's lines, the check that
// queue.lst's nodes are known, and the creation pass run for their work list
// (batch/work_list.h), each line formatted from the pass's own record of
// that request.
//
// The table of their lines (app/report_fields.h):
//   product  queue  result  detail
// one line per queue that was to be created or replaced, or was left and
// why, then the pass's end-of-pass report when it has lines.
#pragma once

#include <cstddef>

#include "app/event_log.h"
#include "batch/work_list.h"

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

// Runs the work list through the creation pass, then adds the table's
// header, one line per request from the pass's record of it (the one at the
// request's index) and the pass's report, and gives the report its event.
// Answers EXIT_DONE when every request was done as asked and none was to
// leave its queue, else EXIT_QUEUES_NOT_CREATED.
int run_planned_pass(const WorkList &list, ApplyReport *report);
