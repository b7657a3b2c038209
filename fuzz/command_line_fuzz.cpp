// Feeds the command line's reading with arbitrary bytes (up to the first
// NUL): the program's name skipped from the whole line, the words split as
// the C runtime splits them, into rooms of several sizes, the words quoted
// again and split back, and the run mode of the text checked against its
// first word.
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_options.h"

namespace {

void check(bool holds)
{
    if (!holds)
        abort();
}

// The words of text in a room of word_size bytes, and where each ends.
struct Split {
    std::vector<std::string> words;
    std::vector<const char *> rests;
};

Split split(const char *text, size_t word_size)
{
    Split result;
    const char *end = text + strlen(text);
    // One byte more than the room, so that a write past it is seen.
    std::vector<char> room(word_size + 1, '#');
    const char *at = text;
    for (;;) {
        const char *rest = next_command_word(at, room.data(), word_size);
        check(room[word_size] == '#');
        if (rest == nullptr) {
            check(word_size == 0 || room[0] == '\0');
            break;
        }
        check(rest > at && rest <= end);
        if (word_size > 0) {
            check(memchr(room.data(), '\0', word_size) != nullptr);
            result.words.push_back(room.data());
        }
        result.rests.push_back(rest);
        at = rest;
    }
    return result;
}

// The word written so that the runtime's rules give it back: as it is when
// it holds no blank or double quote, else in double quotes with each quote
// and the backslashes before a quote or the closing quote escaped.
std::string quoted(const std::string &word)
{
    if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos)
        return word;
    std::string text = "\"";
    size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            backslashes++;
            continue;
        }
        text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        text += c;
        backslashes = 0;
    }
    text.append(2 * backslashes, '\\');
    return text + "\"";
}

bool dash_like(const std::string &word)
{
    const unsigned char *bytes = (const unsigned char *)word.c_str();
    return bytes[0] == 0x96 || bytes[0] == 0x97 ||
           (bytes[0] == 0xE2 && bytes[1] == 0x80 && bytes[2] >= 0x90 && bytes[2] <= 0x95) ||
           (bytes[0] == 0xE2 && bytes[1] == 0x88 && bytes[2] == 0x92);
}

// The mode an option word names: "-" or "/" and a name in any case.
RunMode option_mode(const std::string &word)
{
    if (word.size() < 2 || (word[0] != '-' && word[0] != '/'))
        return RUN_DIALOG;
    const char *name = word.c_str() + 1;
    if (strcasecmp(name, "list") == 0)
        return RUN_LIST;
    if (strcasecmp(name, "apply") == 0)
        return RUN_APPLY;
    if (strcasecmp(name, "sync") == 0)
        return RUN_SYNC;
    if (strcmp(name, "?") == 0 || strcasecmp(name, "h") == 0)
        return RUN_USAGE;
    return RUN_DIALOG;
}

void check_program_arguments(const char *text)
{
    const char *arguments = program_arguments(text);
    size_t length = strlen(text);
    check(arguments >= text && arguments <= text + length);
    check(*arguments == '\0' || (unsigned char)*arguments > ' ');
    // Before the arguments: the name, with no blank outside its quotes,
    // then only blanks and control characters.
    const char *name_end = arguments;
    while (name_end > text && (unsigned char)name_end[-1] <= ' ')
        name_end--;
    bool in_quotes = false;
    for (const char *c = text; c < name_end; c++) {
        if (*c == '"')
            in_quotes = !in_quotes;
        check(in_quotes || (unsigned char)*c > ' ');
    }
}

void check_mode(const char *text, const Split &whole)
{
    RunMode mode = run_mode(text);
    check((mode == RUN_QUIET) == (strcmp(text, "-q") == 0));
    if (mode == RUN_QUIET)
        return;
    if (whole.words.empty()) {
        check(mode == RUN_DIALOG);
        return;
    }
    const std::string &first = whole.words[0];
    bool alone = whole.words.size() == 1;
    RunMode named = option_mode(first);
    bool q_form = first.size() == 2 && (first[0] == '-' || first[0] == '/') &&
                  (first[1] == 'q' || first[1] == 'Q');
    bool mistyped = first.empty() || first[0] == '-' || first[0] == '/' || dash_like(first);
    if (named != RUN_DIALOG)
        check(mode == (alone ? named : RUN_EXTRA_WORDS));
    else if (q_form || !mistyped)
        check(mode == RUN_DIALOG);
    else
        check(mode == RUN_NOT_AN_OPTION);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string input((const char *)data, size);
    const char *text = input.c_str();
    size_t length = strlen(text);
    check_program_arguments(text);

    Split whole = split(text, length + 1);
    // The room never changes where a word ends, only how much of it is kept.
    for (size_t room : {(size_t)0, (size_t)1, (size_t)2, (size_t)8, COMMAND_WORD_SIZE}) {
        Split cut = split(text, room);
        check(cut.rests == whole.rests);
        for (size_t i = 0; i < cut.words.size(); i++)
            check(whole.words[i].compare(0, cut.words[i].size(), cut.words[i]) == 0 &&
                  cut.words[i].size() == std::min(whole.words[i].size(), room - 1));
    }

    // Round trip: the words quoted and joined split back into themselves.
    std::string again;
    for (const std::string &word : whole.words)
        again += (again.empty() ? "" : " ") + quoted(word);
    check(split(again.c_str(), again.size() + 1).words == whole.words);

    check_mode(text, whole);
    return 0;
}
