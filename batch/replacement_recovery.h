// Finishing the replacements that an earlier run left unfinished: every run
// that changes queues (-apply, -sync, the dialog before it opens and its
// creation pass) does this first, under the queues' lock, from the records
// of batch/replacement_journal.h. For each record, by what the queue is now:
//
//   missing                the old queue was removed: the new one is made
//                          (and put in service); if the service refuses it,
//                          the old one is made again from the record; if
//                          that is refused too, the record stays for the
//                          next run
//   the new queue          made, not yet (or not surely) in service: it is
//                          put in service (22, 8)
//   the old queue          not yet removed: it is put back in service as the
//                          record says it was, and not replaced
//   neither                made or changed by someone else: left as it is
//   not to be described    the record stays for the next run
//
// Each record done is removed. -list only tells what the records say.
#pragma once

#include <cstddef>

#include "batch/replacement_journal.h"

// More than the suite has queues.
const int MAX_RECOVERY_LINES = 32;
const size_t RECOVERY_LINE_SIZE = 2600;

const char RECOVERY_HEADING[] = "Replacements that an earlier run of trellis left unfinished:";

struct RecoveryLine {
    char queue[RECORD_QUEUE_SIZE];
    // What -list says of the record: "unfinished", "unreadable", or
    // "partial" (its writing was cut short).
    const char *state;
    char text[RECOVERY_LINE_SIZE];  // what was done, without the queue's name
};

struct RecoveryReport {
    int count;
    RecoveryLine lines[MAX_RECOVERY_LINES];
    // A queue was made, or put (back) in service.
    int changed;
    // A replacement was not finished as recorded: the old queue made again,
    // the queue lost, or the record kept.
    int not_done;
};

// Finishes every recorded replacement, under the caller's lock; one line per
// record.
void finish_replacements(RecoveryReport *report);

// For -list, without a call to the service: one line per whole or
// unreadable record, saying what it would finish. A record still being
// written (or cut short while it was) is passed over: no queue was touched.
void describe_recorded_replacements(RecoveryReport *report);

// Nothing when the report has no line; otherwise the heading and a line per
// queue ("<queue>: <what>"), in a box with no owner window (the warning icon
// when not_done, else information), or on standard output in a batch job.
// Never while the queues' lock is held: the box waits for a person.
void show_recovery_report(const RecoveryReport &report, int batch_job);
