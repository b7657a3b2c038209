#include "app/usage_text.h"

#include <windows.h>

#include <cstdio>

#include "app/windowless_output.h"
#include "common/system_calls.h"

const char USAGE_CAPTION[] = "ZYN Queue Creation";

// One option a line, with no tab columns: a message box shows tabs at its
// own stops, and wraps a long line at a blank where the box ends.
const char USAGE_TEXT[] =
    "Usage: trellis.exe [-q | -list | -apply | -sync | -?]\n"
    "\n"
    "No option: the dialog; choose products and nodes, then create the queues.\n"
    "-q: quiet mode; ends at once when no installed product lacks a queue, else opens the "
    "dialog.\n"
    "-list: no window, no change; one line per queue of every product, with its state "
    "beside what queue.lst asks.\n"
    "-apply: no window; creates the missing queues of the installed products with the nodes "
    "of queue.lst; never replaces or removes a queue, never writes queue.lst.\n"
    "-sync: no window; what -apply does, and replaces every queue that differs from "
    "queue.lst (the old one is restored if its replacement fails); never writes queue.lst, "
    "replaces nothing without it.\n"
    "-?, /?, -h: this text.\n"
    "\n"
    "-q must be the whole command line, exactly. The other options may be written in any "
    "case, in quotes or not, with blanks around them, but alone: with a further word trellis "
    "writes this text and ends with 5.\n"
    "-list, -apply and -sync write to standard output when it is redirected, else to the "
    "console trellis was started from. From cmd:\n"
    "trellis.exe -list > report.txt\n"
    "> report.txt trellis.exe -list\n"
    "trellis.exe -sync >> sync.log 2>&1\n"
    "trellis.exe -list | more\n"
    "Only an administrator may create or replace queues.\n"
    "\n"
    "Exit codes:\n"
    "0: done: every queue asked for was created or replaced (-list: reported), or the batch "
    "service is not installed\n"
    "1: Cancel\n"
    "2: Exit\n"
    "3: a queue was not created or replaced as asked, queue.lst's nodes could not be had, or "
    "jobvex.dll or zynmount.dll could not be used\n"
    "4: nothing to do (-q, -apply), or every queue already in line (-sync)\n"
    "5: an option followed by further words\n"
    "-1: the dialog could not be created\n";

void show_usage()
{
    if (standard_output_redirected()) {
        fputs(USAGE_TEXT, stdout);
        fflush(stdout);
        return;
    }
    system_calls.message_box(nullptr, USAGE_TEXT, USAGE_CAPTION, MB_OK | MB_ICONINFORMATION);
}

void write_usage()
{
    open_windowless_output();
    output_text(USAGE_TEXT);
}
