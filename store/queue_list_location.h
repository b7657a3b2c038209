// Where queue.lst is: the project directory named by the environment or by
// the suite's control file, mounted through zynmount when it lies elsewhere.
#pragma once

#include <cstddef>

// Room for any path that locate_queue_list produces.
const int QUEUE_LIST_PATH_SIZE = 1100;

// Room for why the location cannot be known: the control file's path or the
// project's names, and the system's or the mount's words.
const int QUEUE_LIST_LOCATION_REASON_SIZE = 1600;

enum QueueListLocation {
    // path is where queue.lst is, or where it is looked for when no project
    // is configured (no control file, values too long, no separator)
    QUEUE_LIST_LOCATED,
    // the project is configured but where it is cannot be known (the control
    // file cannot be read, a mount failed): path is only that same fallback,
    // which must not be taken for the project's file; reason says why
    QUEUE_LIST_NOT_LOCATED,
};

// Always produces a path: the project directory followed by "queue.lst", or
// the bare "queue.lst" when the directory cannot be had. reason is empty
// when the location is known.
QueueListLocation locate_queue_list(char *path, size_t path_size, char *reason, size_t reason_size);
