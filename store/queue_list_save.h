// Saving queue.lst without ever destroying it: the content goes into a new
// file beside it, and only a complete, closed file replaces it, in one step,
// and only when the file there is the one the reader saw or the user agrees.
#pragma once

#include <cstddef>

#include "store/queue_list_snapshot.h"

// Room for the failure text: the path of queue.lst and the system's reason.
const int QUEUE_LIST_FAILURE_SIZE = 3 * QUEUE_LIST_PATH_SIZE;

// Writes queue_config to path. Right before replacing, with trellis's lock
// beside path held, the file at path is looked at: when it is not what seen
// found (the same bytes, or no file either time), a message box asks
// whether to replace it, and after a Yes it is looked at again. A file that
// cannot be read then, or has the read-only attribute, is never replaced.
// Returns 1 when path now holds the new content; otherwise 0, with no new
// file left behind and failure saying which file could not be written,
// why, and what the file now holds.
int save_queue_list_file(const char *path, const QueueListSnapshot *seen, char *failure,
                         size_t failure_size);

// Tells the user why queue.lst was not saved: a message box, or standard
// output in a batch job, where nobody could answer a box.
void tell_queue_list_failure(const char *failure, int batch_job);
