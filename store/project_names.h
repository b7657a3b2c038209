// The project's file and address as the environment and the suite's control
// file name them: the control file read piece by piece, the length limits,
// and the directories taken when the project cannot be had. No Windows calls.
#pragma once

#include <cstddef>
#include <cstdio>

#include "store/control_file_line.h"

const size_t PROJECT_FILE_MAX = 100;
const size_t PROJECT_ADDRESS_MAX = 26;

// The project as named so far. Values are kept in pieces' room: a longer
// environment value is cut to 131 characters, which still exceeds both
// limits, so the length checks see it as too long all the same.
struct ProjectNames {
    char file[CONTROL_FILE_LINE_SIZE];
    char address[CONTROL_FILE_LINE_SIZE];
};

// Reads the control file in pieces of at most 131 characters: each
// "$ENV{'PROJ_FILE'} " or "$ENV{'PROJ_ADDR'} " line with a value replaces
// what project held for it; every other piece is passed over.
void read_control_file(FILE *file, ProjectNames *project);

// 1 when the file has at most 100 characters and the address at most 26.
int project_fits_limits(const ProjectNames &project);

// 1 when the project file holds a '/' or a '\\', so that it names a directory.
int project_file_is_path(const ProjectNames &project);

// The directory that holds (or would hold) the control file, up to its
// last separator; empty for a bare file name, which lies in the current
// directory.
void control_file_directory(const char *control_file, char *directory, size_t size);

// The directory followed by "queue.lst"; the bare "queue.lst" when that
// does not fit, as a path cut short would name another file.
void queue_list_path(const char *directory, char *path, size_t path_size);
