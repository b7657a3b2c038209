// The work of -check: what -sync would do here, without doing any of it. It
// makes -sync's own work list (app/queue_sync.h, plan_workstation_sync: the
// same reading, judging and planning) and writes it, one row per request;
// it calls nothing of the batch service that changes a queue.
//
// Its rows (app/report_fields.h), after the computer and the run's time:
//   product  queue  action  why
// action: "create", "replace" (why says that the jobs waiting in the queue
// are removed with it), "put in service" or "leave"; the messages: nothing
// to do, why nothing could be known, no queue.lst, the summary.
#pragma once

#include "app/windowless_report.h"

extern const char CHECK_HEADER[];

// Answers the exit code: 0 the workstation is in line; 1 -sync would change
// something (create, replace or put in service a queue); 3 it cannot be
// known whether it is in line: queue.lst's nodes could not be had,
// jobvex.dll could not be used, or nothing is to be changed but a queue is
// left (unknown, unnamed, in conflict), which -sync cannot bring in line.
int check_queues(WindowlessReport *report);
