// One event in the Application log (source "trellis") for a run that
// changed queues, failed to, or could not work, for every -sync (one that
// found the workstation in line too), and for a save of queue.lst, so that
// an administrator finds every workstation's queue changes where Windows
// keeps such things, whoever made them. The event's text is the run's lines,
// exactly as the run wrote them: one insertion string, the lines joined with
// CR LF, which the message table of trellis.exe (app/trellis_events.mc)
// shows as "%1" (app/event_text.h: lines past its room are left out, with a
// last line that says so). The level follows the damage: information when
// done or in line, a warning when a queue was left as it was for a reason a
// later run may remove, an error when nothing could be done or a queue is
// worse than before.
#pragma once

#include <windows.h>

#include "app/event_text.h"

// The event ids; app/trellis_events.mc gives each the message "%1".
enum RunEventKind : DWORD {
    EVENT_NONE = 0,            // nothing was done: no event
    EVENT_RUN_DONE = 100,      // -apply / -sync: all was done (information)
    EVENT_RUN_NOT_DONE = 101,  // -apply / -sync: something was not done (warning)
    EVENT_RUN_FAILED =
        102,  // -apply / -sync, or a run without user32.dll: nothing could be done, or worse (error)
    EVENT_RUN_IN_LINE = 103,    // -sync: nothing to do, the workstation in line (information)
    EVENT_PASS_DONE = 110,      // the dialog's creation pass did all (information)
    EVENT_PASS_NOT_DONE = 111,  // the dialog's creation pass did not (warning)
    EVENT_PASS_FAILED = 112,    // the dialog's pass: nothing could be done, or worse (error)
    // Replacements that an earlier run left unfinished, finished first by
    // any run: all as recorded (information), or not (warning).
    EVENT_REPLACEMENTS_FINISHED = 120,
    EVENT_REPLACEMENTS_NOT_FINISHED = 121,
    EVENT_QUEUE_LIST_SAVED = 130,  // the dialog saved queue.lst (information)
};

// Writes the event (nothing for EVENT_NONE). A log that cannot be written (no rights, the source
// not registered, the service stopped) is passed over in silence: the
// event never changes what the run did or how it ends.
void write_run_event(RunEventKind kind, const char *const *lines, int count);
