// What the command line asks for. "-q" is matched byte for byte against the
// whole text after the program name, as it always was. The options a script
// runs without a window are read as the C runtime reads a command line:
// split into words (blanks, quotes, backslashes), the first word compared
// without regard to case, so that "-list > r.txt" from cmd (which hands
// trellis "-list ") is still -list. Any other text opens the dialog as a
// run without arguments does. Free of windows.h.
#pragma once

#include <cstddef>

enum RunMode {
    RUN_DIALOG,       // no option, or a text that is none of these
    RUN_QUIET,        // "-q": the dialog, which ends at once when nothing is to do
    RUN_LIST,         // "-list": the workstation's report, no window, no change
    RUN_APPLY,        // "-apply": missing queues created from queue.lst, no window
    RUN_SYNC,         // "-sync": every queue brought in line with queue.lst, no window
    RUN_CHECK,        // "-check", "/check": what -sync would do, no window, no change
    RUN_USAGE,        // "-?", "/?", "-h": the usage
    RUN_EXTRA_WORDS,  // one of those options followed by further words: the usage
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
