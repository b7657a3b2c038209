#include "app/command_options.h"

#include <cstring>

#include "common/text_compare.h"

namespace {

const char QUIET_OPTION[] = "-q";

struct Option {
    const char *text;
    RunMode mode;
};

// The options a script runs without anyone at the screen.
const Option FLEET_OPTIONS[] = {
    {"-list", RUN_LIST},   {"-apply", RUN_APPLY}, {"-sync", RUN_SYNC}, {"-check", RUN_CHECK},
    {"/check", RUN_CHECK}, {"-?", RUN_USAGE},     {"/?", RUN_USAGE},   {"-h", RUN_USAGE},
};

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The word's bytes go in while there is room; the rest of a long word is
// still read, so that it stays one word.
void keep(char c, char *word, size_t word_size, size_t *length)
{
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
    for (const Option &option : FLEET_OPTIONS) {
        size_t length = strlen(option.text);
        if (strlen(first) != length || !same_nocase(first, length, option.text, length))
            continue;
        char further[COMMAND_WORD_SIZE];
        return next_command_word(rest, further, sizeof further) == nullptr ? option.mode
                                                                           : RUN_EXTRA_WORDS;
    }
    return RUN_DIALOG;
}
