// Where the text of a run without windows goes (-list, -apply, -sync,
// -check, and the usage when it is redirected): the report's table to
// standard output, every other line (the run's stamp, its messages, what a
// box would have shown, the mount's failures) to standard error, so that
// the table stays a table. Each goes to its handle when that was redirected
// to a file, a pipe or a device, else to the console of the program that
// started trellis, else nowhere. trellis is a GUI program, so it has
// neither by itself. The text is in the system's ANSI code page, as every
// text of trellis is; line ends are CR LF.
#pragma once

#include <windows.h>

enum OutputRoute {
    OUTPUT_REDIRECTED,  // the handle is a file, a pipe or a device
    OUTPUT_CONSOLE,     // attached to the parent's console
    OUTPUT_NONE,        // nothing is written
};

// 1 when standard output was handed to trellis as a file, a pipe or a
// character device (NUL, a console).
int standard_output_redirected();

// Chooses both routes for the rest of the run. From then on every message
// box of trellis is written to the messages instead (output_message_box),
// the run counts as a batch job (ENVIRONMENT=BATCH) for the program and for
// zynmount.dll, so that mount and dismount failures are printed too, and
// what either prints to its standard output goes to the messages. Answers
// the table's route.
OutputRoute open_windowless_output();

// Writes text to the table's route as it is (line ends become CR LF);
// nothing when there is no output.
void output_text(const char *text);

// The same on the messages' route.
void output_message(const char *text);

// What a message box would have shown, as "<caption>: <text>" and a line
// end, among the messages. Answers as a user who takes the safe choice: OK
// for a box with one button, No or Cancel for a question.
int WINAPI output_message_box(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
