// What every run does first with the replacements that an earlier run left
// unfinished (batch/replacement_recovery.h): the dialog finishes them before
// it opens, under the queues' lock taken for that alone, and shows what was
// done once the lock is free again; every run leaves an event of its own for
// them and lets its exit code say whether they were finished.
#pragma once

#include "batch/replacement_recovery.h"

// Before the dialog opens (so that its look at the machine sees the
// result): nothing when no replacement is recorded; otherwise the queues'
// lock is taken, the replacements finished, the lock released, and then
// what was done shown (a box, or standard output in a batch job) and
// logged. When the lock cannot be had, nothing is done and nothing shown:
// the dialog's creation pass, which needs the lock too, finishes them first.
void finish_before_dialog(RecoveryReport *report);

// The event of the report's lines under their heading: 120 when every
// replacement was finished as recorded, 121 when one was not; none for a
// report without lines.
void write_recovery_event(const RecoveryReport &report);

// The run's exit code once unfinished replacements were finished first: a
// run that would end with 0 or 4 ends with 3 when one was not finished as
// recorded, and with 0 instead of 4 ("nothing to do") when one changed a
// queue. Every other code stays: the person's Cancel or Exit, a failure.
int exit_code_after_recovery(int exit_code, const RecoveryReport &report);
