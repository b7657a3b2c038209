// What the command line asks for. "-q" is matched byte for byte against the
// whole text after the program name, as it always was. The options a script
// runs without a window are read as the C runtime reads a command line:
// split into words (blanks, quotes, backslashes), the first word compared
// without regard to case, so that "-list > r.txt" from cmd (which hands
// trellis "-list ") is still -list; "-" or "/" starts them ("/list" is
// -list). A first word that starts as an option does and is none ("--sync",
// "-lst", an en dash for the hyphen) or is empty ("") is a mistyped option,
// for which no dialog is opened: a script would wait on it for ever. Any
// other text, and the other ways of writing -q ("-Q", "/q", "-q "), opens
// the dialog as a run without arguments does. Free of windows.h.
#pragma once

#include <cstddef>

enum RunMode {
    RUN_DIALOG,         // no option, a first word that is no option, or -q not exactly
    RUN_QUIET,          // "-q": the dialog, which ends at once when nothing is to do
    RUN_LIST,           // "-list": the workstation's report, no window, no change
    RUN_APPLY,          // "-apply": missing queues created from queue.lst, no window
    RUN_SYNC,           // "-sync": every queue brought in line with queue.lst, no window
    RUN_CHECK,          // "-check": what -sync would do, no window, no change
    RUN_USAGE,          // "-?", "-h" (or "/?", "/h"): the usage
    RUN_EXTRA_WORDS,    // one of those options followed by further words: the usage
    RUN_NOT_AN_OPTION,  // a first word that is a mistyped option: the usage
};

RunMode run_mode(const char *command_line);

const size_t COMMAND_WORD_SIZE = 64;

// The next word of text as the C runtime splits a command line: blanks
// (space, tab) separate words outside quotes; a double quote starts or ends
// a quoted part and is not kept; inside a quoted part two double quotes are
// one kept double quote; backslashes are kept as they are, except before a
// double quote, where 2n of them give n and the quote does its work, and
// 2n+1 give n and a kept quote. Writes the word into word (cut to
// word_size - 1 bytes, always terminated) and answers the text after it, or
// null when only blanks remain.
const char *next_command_word(const char *text, char *word, size_t word_size);

// The text after the program's name in the process's whole command line
// (GetCommandLineA), as the start-up code finds it: the name, quoted or not
// (a double quote starts or ends a quoted part of it), then the blanks and
// control characters after it are skipped. Bytes from 0x80 up are text,
// never skipped: an en dash before an option stays, and so does a letter
// such as "\xC4" in an unquoted path to the program.
const char *program_arguments(const char *command_line);
