// Saving queue.lst without ever destroying it: the content goes into a new
// file beside it, and only a complete, closed file replaces it, in one step.
#pragma once

#include <cstddef>
#include <cstdio>

// Room for the failure text: the path of queue.lst and the system's reason.
const int QUEUE_LIST_FAILURE_SIZE = 1600;

// Puts the content into the new file, as fwrite does. Tests replace it to
// make a write fail part-way, as a full disk or a dropped drive would.
extern size_t (*queue_list_write_step)(const void *data, size_t size, size_t count, FILE *file);

// Writes queue_config to path. Returns 1 when path now holds the new
// content; otherwise 0, with the file at path as it was, no new file left
// behind, and failure holding which file could not be written and why.
int save_queue_list_file(const char *path, char *failure, size_t failure_size);

// Tells the user why queue.lst was not saved: a message box, or standard
// output in a batch job, where nobody could answer a box.
void tell_queue_list_failure(const char *failure, int batch_job);
