// Where queue.lst is: the project directory named by the environment or by
// the suite's control file, mounted through zynmount when it lies elsewhere.
#pragma once

#include <cstddef>

// Room for any path that locate_queue_list produces.
const int QUEUE_LIST_PATH_SIZE = 1100;

// Always produces a path: the project directory followed by "queue.lst", or
// the bare "queue.lst" when the directory cannot be had.
void locate_queue_list(char *path, size_t path_size);
