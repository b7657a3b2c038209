// What the command line asks for. Every option is matched byte for byte
// against the whole text after the program name, as "-q" always was; any
// other text opens the dialog as a run without arguments does. Free of
// windows.h.
#pragma once

enum RunMode {
    RUN_DIALOG,  // no option, or a text that is none of these
    RUN_QUIET,   // "-q": the dialog, which ends at once when nothing is to do
    RUN_LIST,    // "-list": the workstation's report, no window, no change
    RUN_APPLY,   // "-apply": missing queues created from queue.lst, no window
    RUN_USAGE,   // "-?", "/?", "-h": the usage
};

RunMode run_mode(const char *command_line);
