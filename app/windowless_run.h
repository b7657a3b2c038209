// -list, -apply, -sync and -check: runs without any window or box, whose
// table goes to standard output and whose other lines go to standard error
// (app/windowless_output.h), and whose exit code a script acts on.
//
// Standard output is one tab-separated table, its header on the first line,
// every row beginning with the computer's name and the run's time
// (app/run_stamp.h), so that the reports of many workstations and many runs
// concatenate into one table. Standard error holds, in this order, what ran
// where and when, what a box would have shown, the batch service's state,
// the queue.lst read (path, size, last write, CRC-32), the code page, the
// run's messages and its summary. The run's event (app/event_log.h) holds
// its first line, the table, then the others but what a box would have
// shown.
#pragma once

#include "app/command_options.h"

// mode is RUN_LIST, RUN_APPLY, RUN_SYNC or RUN_CHECK; answers the exit code.
// Every network drive connected on the way is disconnected before it
// returns.
int run_windowless(RunMode mode);
