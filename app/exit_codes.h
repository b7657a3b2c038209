// The exit codes of trellis.exe, which scripts and distribution jobs act on.
// The dialog's end codes (dialog/main_dialog.h) are handed on as they are, so
// the codes they share have the same numbers. Free of windows.h.
#pragma once

// Everything asked for was done: the dialog's OK with products selected and
// the pass without fault; -apply with every missing queue created, or none
// missing; -sync with the workstation in line at its end, changed or not;
// -check, the workstation in line; -list's report written, the usage shown;
// also the end of a run on a workstation without the batch service.
const int EXIT_DONE = 0;
// The dialog's Cancel, or OK with nothing selected and leaving confirmed.
const int EXIT_CANCELLED = 1;
// -check: -sync would create, replace or put in service a queue, or finish
// a replacement an earlier run left unfinished.
const int EXIT_CHANGES_WAITING = 1;
// The dialog's Exit: choices stored, no queue created.
const int EXIT_CHOICES_KEPT = 2;
// A queue was not created, replaced or restored as asked, a queue was left
// not in line (unknown, unnamed, in conflict), jobvex.dll could not be used,
// queue.lst's nodes could not be had, or the queues' lock could not be had
// (nothing was changed then); -check: whether the workstation is in line
// cannot be known, or -sync could not bring it in line.
const int EXIT_QUEUES_NOT_CREATED = 3;
// Quiet mode, and nothing to do.
const int EXIT_NOTHING_TO_DO = 4;
// An option a script runs (-list, -apply, -sync, -check, -?) followed by
// further words, or a mistyped option ("--sync", "-lst", ""): the usage
// was written instead, and nothing else was done.
const int EXIT_BAD_OPTIONS = 5;
// The main dialog could not be created.
const int EXIT_NO_DIALOG = -1;
