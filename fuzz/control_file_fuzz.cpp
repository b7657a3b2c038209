// Feeds the control-file line parser with arbitrary pieces, as the file is
// read: at most 131 characters each.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "store/control_file_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char line[CONTROL_FILE_LINE_SIZE];
    size_t length = size < sizeof line - 1 ? size : sizeof line - 1;
    memcpy(line, data, length);
    line[length] = '\0';
    char value[CONTROL_FILE_LINE_SIZE];
    parse_control_file_line(line, value, sizeof value);
    return 0;
}
