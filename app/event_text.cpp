#include "app/event_text.h"

#include <cstdio>
#include <cstring>

#include "common/text_copy.h"

namespace {

const char LINE_BREAK[] = "\r\n";
const size_t LINE_BREAK_LENGTH = 2;

// The last line of a text that left lines out.
void left_out_line(int left_out, char *line, size_t size)
{
    if (left_out == 1)
        copy_text(line, size, "(1 more line is left out)");
    else
        snprintf(line, size, "(%d more lines are left out)", left_out);
}

// Appends as much of part as the room takes, and terminates.
void append(char *text, size_t size, size_t *used, const char *part)
{
    size_t length = strlen(part);
    if (length > size - 1 - *used)
        length = size - 1 - *used;
    memcpy(text + *used, part, length);
    *used += length;
    text[*used] = '\0';
}

}  // namespace

size_t join_event_lines(const char *const *lines, int count, char *text, size_t size)
{
    if (size == 0)
        return 0;
    text[0] = '\0';
    size_t total = 0;
    for (int i = 0; i < count; i++)
        total += (i > 0 ? LINE_BREAK_LENGTH : 0) + strlen(lines[i]);
    size_t used = 0;
    if (total < size) {
        for (int i = 0; i < count; i++) {
            if (i > 0)
                append(text, size, &used, LINE_BREAK);
            append(text, size, &used, lines[i]);
        }
        return used;
    }
    // Not all of them fit, so the last one does not: keep each line while
    // the last line that the lines after it need still fits behind it.
    char last[64];
    int kept = 0;
    for (; kept + 1 < count; kept++) {
        size_t needed = (kept > 0 ? LINE_BREAK_LENGTH : 0) + strlen(lines[kept]);
        left_out_line(count - kept - 1, last, sizeof last);
        if (used + needed + LINE_BREAK_LENGTH + strlen(last) >= size)
            break;
        if (kept > 0)
            append(text, size, &used, LINE_BREAK);
        append(text, size, &used, lines[kept]);
    }
    left_out_line(count - kept, last, sizeof last);
    if (kept > 0)
        append(text, size, &used, LINE_BREAK);
    append(text, size, &used, last);
    return used;
}
