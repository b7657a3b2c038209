// The spine of a run: the options (the usage, and -list and -apply, which
// run without windows: app/windowless_run.h), the quiet flag, the check for the batch service (with
// the warning for a freshly installed workstation without it), the main
// dialog, and for the dialog's create code the creation pass under the
// progress window and its report. WinMain only calls run_trellis.
#pragma once

#include <windows.h>

#include <cstdint>

const DWORD WAIT_WINDOW_PAUSE_MS = 1500;

// The exit code of a creation pass that reported a queue it could not
// create, remove or restore, or that could not use the batch service's
// library.
const int EXIT_QUEUES_NOT_CREATED = 3;

// Runs the program; answers its exit code (the dialog's end code, or
// EXIT_QUEUES_NOT_CREATED after a pass that did not do all it was asked).
// command_line is the text after the program name.
int run_trellis(HINSTANCE instance, const char *command_line);

// Quiet mode is on only for a command line of exactly "-q".
void set_quiet_mode(const char *command_line);

// 1 when the batch service's key opens.
int batch_service_present();

// Shows the missing-service warning when the suite's install date is recent;
// a missing key, or a missing or malformed "InstallDate", shows nothing.
void warn_missing_service(uint32_t now);
