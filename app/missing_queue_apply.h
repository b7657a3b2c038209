// The work of -apply: for every installed product that lacks queues (the
// test of quiet mode), the creation pass asked to create each missing
// queue, with the node that queue.lst gives it, as the dialog's "Read Data
// from ASCII file" shows them: it never replaces or removes a queue, and
// leaves a queue that is out of service as it is (-sync puts it back).
// queue.lst is only read.
//
// Its rows: the table of app/windowless_report.h with one row per queue that was
// missing ("created" with its kind and node, or "not created" with the
// reason); its messages: nothing to do, nothing could be done, the pass's
// report, the summary.
#pragma once

#include "app/windowless_report.h"

// Answers the exit code: 0 every missing queue created, or none missing; 3
// something was not (or the batch service's library could not be used, even
// with nothing missing, or queue.lst's nodes could not be had).
int apply_missing_queues(WindowlessReport *report);
