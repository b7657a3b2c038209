// The suite's control file: which of its lines name the project, and the
// value each one gives. No Windows calls.
#pragma once

#include <cstddef>

// Pieces of a line as the file is read: 131 characters, line end included.
const int CONTROL_FILE_LINE_SIZE = 132;

enum ControlFileKey {
    CONTROL_FILE_OTHER,
    CONTROL_FILE_PROJ_FILE,
    CONTROL_FILE_PROJ_ADDR
};

// Judges one piece of the file. For a "$ENV{'PROJ_FILE'} " or
// "$ENV{'PROJ_ADDR'} " line (the text before the first "=", letter case
// ignored) with a value, writes the value and answers its key; any other
// line answers CONTROL_FILE_OTHER and leaves value alone. The value is the
// second non-empty piece of the text after the "=" cut at single quotes.
int parse_control_file_line(const char *line, char *value, size_t size);
