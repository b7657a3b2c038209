#include "app/usage_text.h"

#include <windows.h>

#include <cstdio>

#include "app/windowless_output.h"
#include "common/system_calls.h"

const char USAGE_CAPTION[] = "ZYN Queue Creation";

const char USAGE_TEXT[] =
    "Usage: trellis.exe [-q | -list | -apply | -?]\n"
    "\n"
    "(none)\tthe dialog: choose products and nodes, then create the queues.\n"
    "-q\tquiet mode: ends at once when no installed product lacks a queue,\n"
    "\telse opens the dialog.\n"
    "-list\tno window, no change: one line per queue of every product\n"
    "\t(installed, exists, kind, destination, node in queue.lst).\n"
    "-apply\tno window: creates the missing queues of the installed products\n"
    "\tthat lack some, with the nodes of queue.lst; never replaces or\n"
    "\tremoves a queue, never writes queue.lst.\n"
    "-?, /?, -h\tthis text.\n"
    "\n"
    "-list and -apply write to standard output when it is redirected\n"
    "(trellis.exe -list > report.txt), else to the console trellis was\n"
    "started from. Only an administrator may create queues.\n"
    "\n"
    "Exit codes:\n"
    "0\tdone: every queue asked for was created (-list: reported),\n"
    "\tor the batch service is not installed\n"
    "1\tCancel\n"
    "2\tExit\n"
    "3\ta queue was not created as asked, or jobvex.dll could not be used\n"
    "4\tnothing to do (-q, -apply)\n"
    "-1\tthe dialog could not be created\n";

void show_usage()
{
    if (standard_output_redirected()) {
        fputs(USAGE_TEXT, stdout);
        fflush(stdout);
        return;
    }
    system_calls.message_box(nullptr, USAGE_TEXT, USAGE_CAPTION, MB_OK | MB_ICONINFORMATION);
}
