// One event in the Application log (source "trellis") for a run that
// changed queues, failed to, or could not work, so that an administrator
// finds every workstation's queue changes where Windows keeps such things,
// whoever made them. The event's text is the run's lines, exactly as the
// run wrote them: one insertion string, the lines joined with CR LF, which
// the message table of trellis.exe (app/trellis_events.mc) shows as "%1".
#pragma once

#include <windows.h>

// The event ids; app/trellis_events.mc gives each the message "%1".
enum RunEventKind : DWORD {
    EVENT_NONE = 0,             // nothing was done: no event
    EVENT_RUN_DONE = 100,       // -apply / -sync: all was done (information)
    EVENT_RUN_NOT_DONE = 101,   // -apply / -sync: something was not done (warning)
    EVENT_RUN_FAILED = 102,     // -apply / -sync, or a run without user32.dll: could not work
    EVENT_PASS_DONE = 110,      // the dialog's creation pass did all (information)
    EVENT_PASS_NOT_DONE = 111,  // the dialog's creation pass did not (warning)
};

// The most characters the joined lines may take: an insertion string holds
// at most 31839. Lines past it are left out, with a last line that says so.
const size_t EVENT_TEXT_LIMIT = 31000;

// Writes the event (nothing for EVENT_NONE). A log that cannot be written (no rights, the source
// not registered, the service stopped) is passed over in silence: the
// event never changes what the run did or how it ends.
void write_run_event(RunEventKind kind, const char *const *lines, int count);
