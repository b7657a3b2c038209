/*
 * Holds the usage text and brings it out in one of two ways. show_usage picks between the
 * runtime's standard output and a message box, and leaves the process's output as it was;
 * write_usage switches the process to windowless output first and writes through that. The options
 * and exit codes are spelled out in the text by hand, so a change to either has to be made here as
 * well.
 */
#include "app/usage_text.h"

#include <windows.h>

#include <cstdio>

#include "app/windowless_output.h"
#include "common/system_calls.h"

const char USAGE_CAPTION[] = "ZYN Queue Creation";

// One option a line, with no tab columns: a message box shows tabs at its
// own stops, and wraps a long line at a blank where the box ends.
const char USAGE_TEXT[] =
    "Usage: trellis.exe [-q | -list | -apply | -sync | -check | -?]\n"
    "\n"
    "No option: the dialog; choose products and nodes, then create the queues.\n"
    "-q: quiet mode; ends at once when no installed product lacks a queue, else opens the "
    "dialog.\n"
    "-list: no window, no change; one row per queue of every product, with its state "
    "beside what queue.lst asks (ok, missing, differs, out of service, unnamed, unknown, "
    "conflict).\n"
    "-apply: no window; creates the missing queues of the installed products with the nodes "
    "of queue.lst; never replaces or removes a queue, never writes queue.lst.\n"
    "-sync: no window; what -apply does, replaces every queue that differs from what "
    "queue.lst names for it (the jobs waiting in it are removed with it; the old one is "
    "restored if its replacement fails), and enables and starts every queue out of service; "
    "never writes queue.lst, never replaces a queue of a product queue.lst does not name.\n"
    "-check (or /check): no window, no change; one row per queue -sync would create, "
    "replace, put in service or leave, and why.\n"
    "-?, /?, -h: this text.\n"
    "\n"
    "-q must be the whole command line, exactly. The other options may start with - or / "
    "(/list), be written in any case, in quotes or not, with blanks around them, but alone: "
    "with a further word, or with a first word that starts with - or / and is no option "
    "(--sync, -lst, \"\"), trellis writes this text and ends with 5.\n"
    "-list, -apply, -sync and -check write one tab-separated table to standard output, its "
    "header on the first line, each row beginning with the computer's name and the run's "
    "time (UTC); everything else (the run, the batch service, the queue.lst read with its "
    "size, time and CRC-32, messages, a summary) goes to standard error. Each goes where it "
    "is redirected, else to the console trellis was started from. The text is in the ANSI "
    "code page. From cmd:\n"
    "trellis.exe -list > report.txt 2> report.err\n"
    "> report.txt trellis.exe -list\n"
    "trellis.exe -sync >> sync.log 2>&1\n"
    "trellis.exe -list | more\n"
    "Only an administrator may create or replace queues.\n"
    "\n"
    "Exit codes:\n"
    "0: done: the dialog created or replaced what was asked; -apply: every missing queue "
    "created, or none missing; -sync: the workstation is in line at its end, changed or not; "
    "-check: it is in line; -list: reported; or the batch service is not installed\n"
    "1: Cancel; -check: -sync would change something\n"
    "2: Exit\n"
    "3: a queue was not created, replaced or put in service as asked, or is left unnamed, "
    "unknown or in conflict, queue.lst's nodes could not be had, jobvex.dll or "
    "zynmount.dll could not be used, or the queues' lock could not be had; -check: whether the "
    "workstation is in "
    "line cannot be known, or -sync cannot bring it in line\n"
    "4: quiet mode (-q), and nothing to do\n"
    "5: an option followed by further words, or a mistyped option\n"
    "-1: the dialog could not be created\n";

void show_usage()
{
    // A file, a pipe and a character device such as NUL all count as redirected, so with "> NUL"
    // no box opens and no one has to close it.
    if (standard_output_redirected()) {
        fputs(USAGE_TEXT, stdout);
        // Pushes the buffered text out now, so that it does not depend on how the process ends.
        fflush(stdout);
        return;
    }
    // Called through system_calls, so the box follows a replaced message_box: after
    // open_windowless_output the text would go to the messages instead.
    system_calls.message_box(nullptr, USAGE_TEXT, USAGE_CAPTION, MB_OK | MB_ICONINFORMATION);
}

// Meant for a run that stays windowless: the opening below also replaces the message box and sets
// ENVIRONMENT to BATCH for the rest of the process.
void write_usage()
{
    // Must come first: until it has run, the table's handle is invalid and output_text writes
    // nothing.
    open_windowless_output();
    // Not fputs as above, since stdout points at the messages by now; output_text writes to the
    // table's own handle, where "> file" sends it. With neither a redirection nor a parent console
    // the text is dropped without an error.
    output_text(USAGE_TEXT);
}
