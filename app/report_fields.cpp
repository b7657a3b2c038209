/*
 * Builds a report line in place within a fixed buffer, one field a call.
 */
#include "app/report_fields.h"

#include <cstring>

void append_field(char *line, size_t size, const char *value)
{
    if (size == 0)
        return;
    size_t used = strnlen(line, size - 1);
    if (value == nullptr || value[0] == '\0')
        value = EMPTY_FIELD;
    // A line still empty gets no tab, so the first field starts it.
    if (used > 0 && used + 1 < size)
        line[used++] = '\t';
    for (; *value != '\0' && used + 1 < size; value++) {
        unsigned char c = (unsigned char)*value;
        line[used++] = c < 32 || c == 127 ? ' ' : (char)c;
    }
    line[used] = '\0';
}
