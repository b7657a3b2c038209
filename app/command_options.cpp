#include "app/command_options.h"

#include <cstring>

#include "common/text_compare.h"

namespace {

const char QUIET_OPTION[] = "-q";

struct Option {
    const char *name;  // after the "-" or "/" that starts it
    RunMode mode;
};

// The options a script runs without anyone at the screen.
const Option WINDOWLESS_OPTIONS[] = {
    {"list", RUN_LIST},   {"apply", RUN_APPLY}, {"sync", RUN_SYNC},
    {"check", RUN_CHECK}, {"?", RUN_USAGE},     {"h", RUN_USAGE},
};

// The bytes an option may start with besides "-" and "/": the dashes a word
// processor or a web page puts for a hyphen. In the ANSI code pages of
// Windows 0x96 is the en dash and 0x97 the em dash; in UTF-8 E2 80 90 to
// E2 80 95 are the hyphen, the non-breaking hyphen, the figure dash, the en
// and em dash and the horizontal bar, and E2 88 92 the minus sign.
bool starts_with_dash_like(const char *word)
{
    const unsigned char *bytes = (const unsigned char *)word;
    if (bytes[0] == 0x96 || bytes[0] == 0x97)
        return true;
    if (bytes[0] != 0xE2)
        return false;
    return (bytes[1] == 0x80 && bytes[2] >= 0x90 && bytes[2] <= 0x95) ||
           (bytes[1] == 0x88 && bytes[2] == 0x92);
}

bool starts_as_option(const char *word)
{
    return word[0] == '-' || word[0] == '/' || starts_with_dash_like(word);
}

// "-" or "/", then name, in any case.
bool is_option(const char *word, const char *name)
{
    size_t length = strlen(name);
    return (word[0] == '-' || word[0] == '/') && strlen(word + 1) == length &&
           same_nocase(word + 1, length, name, length);
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The word's bytes go in while there is room; the rest of a long word is
// still read, so that it stays one word.
void keep(char c, char *word, size_t word_size, size_t *length)
{
    // The + 1 reserves the terminator's byte: a word_size of 64 stores at most 63 bytes, and 0
    // stores none.
    if (*length + 1 < word_size)
        word[(*length)++] = c;
}

}  // namespace

const char *next_command_word(const char *text, char *word, size_t word_size)
{
    if (word_size > 0)
        word[0] = '\0';
    while (is_blank(*text))
        text++;
    // Null means no word at all. An empty pair of quotes is an empty word with a non-null answer,
    // so after an option it counts as a further word.
    if (*text == '\0')
        return nullptr;
    size_t length = 0;
    bool quoted = false;
    while (*text != '\0' && (quoted || !is_blank(*text))) {
        if (*text == '\\') {
            size_t backslashes = 0;
            while (*text == '\\') {
                backslashes++;
                text++;
            }
            if (*text != '"') {
                for (size_t i = 0; i < backslashes; i++)
                    keep('\\', word, word_size, &length);
                continue;
            }
            for (size_t i = 0; i < backslashes / 2; i++)
                keep('\\', word, word_size, &length);
            // Three backslashes and a quote keep one backslash and the quote. After an even count,
            // text stays on the quote and the next turn treats it as an unescaped one.
            if (backslashes % 2 == 1) {
                keep('"', word, word_size, &length);
                text++;
            }
            continue;
        }
        if (*text == '"') {
            if (quoted && text[1] == '"') {
                keep('"', word, word_size, &length);
                text += 2;
                continue;
            }
            quoted = !quoted;
            text++;
            continue;
        }
        keep(*text, word, word_size, &length);
        text++;
    }
    if (word_size > 0)
        word[length] = '\0';
    return text;
}

RunMode run_mode(const char *command_line)
{
    if (command_line == nullptr)
        return RUN_DIALOG;
    if (strcmp(command_line, QUIET_OPTION) == 0)
        return RUN_QUIET;
    // A word cut to this size is longer than every option, so none of them.
    char first[COMMAND_WORD_SIZE];
    const char *rest = next_command_word(command_line, first, sizeof first);
    if (rest == nullptr)
        return RUN_DIALOG;
    char further[COMMAND_WORD_SIZE];
    bool alone = next_command_word(rest, further, sizeof further) == nullptr;
    for (const Option &option : WINDOWLESS_OPTIONS) {
        if (is_option(first, option.name))
            return alone ? option.mode : RUN_EXTRA_WORDS;
    }
    // The other ways of writing -q open the dialog, as they always did.
    if (is_option(first, "q"))
        return RUN_DIALOG;
    // A word that starts as an option does and is none is a mistyped one,
    // and so is an empty quoted word: a script that wrote either waits for
    // ever on a dialog nobody sees.
    if (first[0] == '\0' || starts_as_option(first))
        return RUN_NOT_AN_OPTION;
    return RUN_DIALOG;
}

const char *program_arguments(const char *command_line)
{
    const unsigned char *text = (const unsigned char *)command_line;
    bool quoted = false;
    while (*text > ' ' || (*text != '\0' && quoted)) {
        if (*text == '"')
            quoted = !quoted;
        text++;
    }
    while (*text != '\0' && *text <= ' ')
        text++;
    return (const char *)text;
}
