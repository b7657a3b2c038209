// The exit codes of trellis.exe, which scripts and distribution jobs act on.
// The dialog's end codes (dialog/main_dialog.h) are handed on as they are, so
// the codes they share have the same numbers. Free of windows.h.
#pragma once

// Everything asked for was done: the dialog's OK with products selected and
// the pass without fault, -apply with every missing queue created, -sync
// with every queue that was missing or differed made as asked, -list's
// report written, the usage shown; also the end of a run on a workstation
// without the batch service.
const int EXIT_DONE = 0;
// The dialog's Cancel, or OK with nothing selected and leaving confirmed.
const int EXIT_CANCELLED = 1;
// The dialog's Exit: choices stored, no queue created.
const int EXIT_CHOICES_KEPT = 2;
// A queue was not created, replaced or restored as asked, jobvex.dll could
// not be used, queue.lst's nodes could not be had, or the queues' lock
// could not be had (nothing was changed then).
const int EXIT_QUEUES_NOT_CREATED = 3;
// Quiet mode or -apply, and nothing to do; -sync, and every queue already
// in line.
const int EXIT_NOTHING_TO_DO = 4;
// An option a script runs (-list, -apply, -sync, -?) followed by further
// words, or a mistyped option ("--sync", "-lst", ""): the usage was written
// instead, and nothing else was done.
const int EXIT_BAD_OPTIONS = 5;
// The main dialog could not be created.
const int EXIT_NO_DIALOG = -1;
