// The creation pass: runs a work list (batch/work_list.h), creating,
// replacing, putting in service or leaving each requested queue. What it did
// with each request is kept as a record in the pass report
// (batch/pass_report.h), at the request's index.
#pragma once

#include "batch/creation_walk.h"
#include "batch/work_list.h"

// Starts a fresh pass report, then runs the requests in their order, each to
// its end before the next, and adds one record per request: pass_outcome(i)
// is what became of list.requests[i].
void run_work_list(const WorkList &list);

// The dialog's pass: the work list of the selected, installed products
// (selection_work_list), run.
void create_queues();

// The decision for one create or replace request: exists is 1 when its
// queue key opened right before. Absent: created (pipe queue when the
// request has a node, batch queue otherwise). Present and to be replaced:
// removed and created again when its description could be kept, its
// destination is known and the replacement could be recorded first
// (batch/replacement_journal.h); restored from that description when the
// new creation fails. Present and only to be created: left untouched. Adds
// one record to the pass report.
void create_one_queue(const QueueRequest &request, int exists);
