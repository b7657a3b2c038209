/*
 * Splits a line at its first "=", matches the text before it against two keys, and only for a
 * match walks the quoted text after it to find the value.
 */
#include "store/control_file_line.h"

#include <cstring>

#include "common/text_compare.h"
#include "common/text_copy.h"

namespace {

// The space before the "=" is part of each key, so a line without it does not match.
const char PROJ_FILE_KEY[] = "$ENV{'PROJ_FILE'} ";
const char PROJ_ADDR_KEY[] = "$ENV{'PROJ_ADDR'} ";

int key_is(const char *line, size_t length, const char *key)
{
    return same_nocase(line, length, key, strlen(key));
}

}  // namespace

int parse_control_file_line(const char *line, char *value, size_t size)
{
    const char *equals = strchr(line, '=');
    if (equals == nullptr)
        return CONTROL_FILE_OTHER;
    size_t key_length = (size_t)(equals - line);
    int key = key_is(line, key_length, PROJ_FILE_KEY)   ? CONTROL_FILE_PROJ_FILE
              : key_is(line, key_length, PROJ_ADDR_KEY) ? CONTROL_FILE_PROJ_ADDR
                                                        : CONTROL_FILE_OTHER;
    if (key == CONTROL_FILE_OTHER)
        return CONTROL_FILE_OTHER;

    // The second non-empty piece between single quotes.
    const char *c = equals + 1;
    // In "= 'abc';" the blank before the quote is piece 1 and abc is piece 2, the value.
    for (int piece = 1;; piece++) {
        while (*c == '\'')
            c++;
        if (*c == '\0')
            return CONTROL_FILE_OTHER;
        const char *end = strchr(c, '\'');
        size_t length = end != nullptr ? (size_t)(end - c) : strlen(c);
        if (piece == 2) {
            char buffer[CONTROL_FILE_LINE_SIZE];
            if (length >= sizeof buffer)
                length = sizeof buffer - 1;
            memcpy(buffer, c, length);
            buffer[length] = '\0';
            copy_text(value, size, buffer);
            return key;
        }
        // Lands on the quote that ended the piece or on the final NUL, so the walk always ends.
        c += length;
    }
}
