// Feeds the joining of a run's lines into an event's text. The first byte
// chooses the rooms, the second (when its high bit is set) pads every line
// with that many 256-byte runs, so that the event's real room is reached; the
// rest are the lines, split at line feeds (a NUL ends a line's text). In
// every room the text is terminated inside it, holds whole lines only, in
// their order, as many as fit, and ends with the line that says how many
// were left out whenever some were.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/event_text.h"

namespace {

void check(bool holds)
{
    if (!holds)
        abort();
}

std::string left_out_line(size_t count)
{
    if (count == 1)
        return "(1 more line is left out)";
    return "(" + std::to_string(count) + " more lines are left out)";
}

void check_room(const std::vector<const char *> &lines, size_t size)
{
    // Exactly the room, so that a write past it is seen.
    char *text = static_cast<char *>(malloc(size > 0 ? size : 1));
    memset(text, '#', size > 0 ? size : 1);
    size_t length = join_event_lines(lines.data(), (int)lines.size(), text, size);
    if (size == 0) {
        check(length == 0 && text[0] == '#');
        free(text);
        return;
    }
    check(length < size && text[length] == '\0' && strlen(text) == length);

    std::string whole;
    for (size_t i = 0; i < lines.size(); i++)
        whole += (i > 0 ? "\r\n" : "") + std::string(lines[i]);
    if (whole.size() < size) {
        check(whole == text);
        free(text);
        return;
    }
    // The text is the first kept lines and the line for the rest; the next
    // line would not have fitted with the line for those after it.
    std::string kept;
    bool found = false;
    for (size_t k = 0; k < lines.size() && !found; k++) {
        std::string candidate = kept + (k > 0 ? "\r\n" : "") + left_out_line(lines.size() - k);
        if (candidate == text) {
            found = true;
            if (k + 1 < lines.size()) {
                std::string next = kept + (k > 0 ? "\r\n" : "") + lines[k] + "\r\n" +
                                   left_out_line(lines.size() - k - 1);
                check(next.size() >= size);
            }
        }
        kept += (k > 0 ? "\r\n" : "") + std::string(lines[k]);
        if (kept.size() >= size)
            break;
    }
    // Only a room too small for the last line alone cuts it.
    if (!found) {
        std::string alone = left_out_line(lines.size());
        check(alone.size() >= size && alone.compare(0, size - 1, text) == 0);
    }
    free(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    size_t pad = (data[1] & 0x80) ? (size_t)(data[1] & 0x7F) * 256 : 0;
    std::vector<std::string> texts;
    std::string all((const char *)data + 2, size - 2);
    size_t start = 0;
    for (;;) {
        size_t end = all.find('\n', start);
        std::string line = all.substr(start, end == std::string::npos ? end : end - start);
        texts.push_back(std::string(line.c_str()) + std::string(pad, 'x'));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::vector<const char *> lines;
    for (const std::string &text : texts)
        lines.push_back(text.c_str());
    for (size_t room : {(size_t)0, (size_t)1, (size_t)2, (size_t)(3 + data[0] % 61),
                        (size_t)(40 + data[0]), EVENT_TEXT_LIMIT + 1})
        check_room(lines, room);
    // No line at all gives an empty text.
    char empty[4] = "###";
    check(join_event_lines(nullptr, 0, empty, sizeof empty) == 0 && empty[0] == '\0');
    return 0;
}
