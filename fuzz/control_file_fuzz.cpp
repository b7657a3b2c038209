// Feeds the control-file line parser with arbitrary pieces, as the file is
// read: at most 131 characters each. Checks that a value is only taken from
// a line of one of the two keys, that it is terminated within its buffer,
// and that it is a run of the line after the "=" holding no single quote.
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "store/control_file_line.h"

namespace {

void check(bool holds)
{
    if (!holds)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char line[CONTROL_FILE_LINE_SIZE];
    size_t length = size < sizeof line - 1 ? size : sizeof line - 1;
    memcpy(line, data, length);
    line[length] = '\0';
    // The value buffer is sized from the input, so that a write past the
    // size it is given lands outside it.
    size_t value_size = size > 0 ? data[0] % 40 + 1 : 1;
    char *value = static_cast<char *>(malloc(value_size));
    memset(value, '#', value_size);
    int key = parse_control_file_line(line, value, value_size);
    const char *equals = strchr(line, '=');
    if (key == CONTROL_FILE_OTHER) {
        check(value[0] == '#');
    } else {
        check(key == CONTROL_FILE_PROJ_FILE || key == CONTROL_FILE_PROJ_ADDR);
        check(equals != nullptr);
        const char *name =
            key == CONTROL_FILE_PROJ_FILE ? "$ENV{'PROJ_FILE'} " : "$ENV{'PROJ_ADDR'} ";
        check((size_t)(equals - line) == strlen(name) &&
              strncasecmp(line, name, strlen(name)) == 0);
        check(memchr(value, '\0', value_size) != nullptr);
        check(strchr(value, '\'') == nullptr);
        check(value[0] != '\0' || value_size == 1);
        check(strstr(equals + 1, value) != nullptr);
    }
    free(value);
    return 0;
}
