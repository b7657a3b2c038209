// The spine of a run: the options (the usage, and -list, -apply, -sync and
// -check, which run without windows: app/windowless_run.h), the quiet flag,
// the check for the batch service (app/service_check.h), the main dialog and
// the event of its save of queue.lst, and for the dialog's create code the
// creation pass under the progress window and its report. WinMain only calls
// run_trellis.
#pragma once

#include <windows.h>

#include "app/exit_codes.h"

const DWORD WAIT_WINDOW_PAUSE_MS = 1500;

// Runs the program; answers its exit code (app/exit_codes.h): the dialog's
// end code, or EXIT_QUEUES_NOT_CREATED after a pass that did not do all it
// was asked. command_line is the text after the program name.
int run_trellis(HINSTANCE instance, const char *command_line);

// Quiet mode is on only for a command line of exactly "-q".
void set_quiet_mode(const char *command_line);
