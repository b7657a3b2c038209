// Where the text of a run without windows goes (-list, -apply, and the
// usage when it is redirected): standard output when it is redirected to a
// file or a pipe, else the console of the program that started trellis,
// else nowhere. trellis is a GUI program, so it has neither by itself.
#pragma once

#include <windows.h>

enum OutputRoute {
    OUTPUT_REDIRECTED,  // standard output is a file, a pipe or a device
    OUTPUT_CONSOLE,     // attached to the parent's console
    OUTPUT_NONE,        // nothing is written
};

// 1 when standard output was handed to trellis as a file, a pipe or a
// character device (NUL, a console).
int standard_output_redirected();

// Chooses the route for the rest of the run. From then on every message box
// of trellis is written to the output instead (output_message_box), and
// the run counts as a batch job (ENVIRONMENT=BATCH) for the program and
// for zynmount.dll, so that mount and dismount failures are printed too.
OutputRoute open_windowless_output();

// Writes text as it is (line ends become CR LF) and flushes it; nothing
// when there is no output.
void output_text(const char *text);

// What a message box would have shown, as "<caption>: <text>" and a line
// end. Answers as a user who takes the safe choice: OK for a box with one
// button, No or Cancel for a question.
int WINAPI output_message_box(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
