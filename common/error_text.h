// The system's own text for an error code: the one place that asks the
// system for it.
#pragma once

#include <windows.h>

#include <cstddef>

// The text as the system gives it, line end included, cut to size; empty
// when the system has no text for the code.
void system_message(DWORD code, char *text, size_t size);

// The text without the control characters and blanks at its end, for a
// message that gives a reason; "system error <n>" when the system has none.
void error_text(DWORD code, char *text, size_t size);

// The same ending with a full stop, as most of the system's texts do, for
// a reason followed by further sentences.
void error_sentence(DWORD code, char *text, size_t size);

// A status with the system's text for it: "status 87: The parameter is
// incorrect.", as reports give a refusal.
void status_text(LONG status, char *text, size_t size);

// The reason of a failed C run-time library call: the system's text for the
// system error behind it when there is one, else the library's own.
void runtime_error_text(char *text, size_t size);

// Forgets the run-time library's last errors, before a call whose failure
// runtime_error_text is to explain.
void clear_runtime_errors();
