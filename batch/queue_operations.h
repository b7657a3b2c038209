// Creating and removing queues of the batch service: a pipe queue that
// forwards to the same-named queue on a remote node, a local batch queue run
// by the command interpreter, and removal.
#pragma once

#include <cstdint>

// Set for the rest of the run by the first "access denied" that a pipe-queue
// (resp. batch-queue) creation receives; while set, such creations are
// refused without reaching the service. Removal has no latch.
extern int pipe_denied_latch;
extern int batch_denied_latch;

// 0 created, 1 not created. node may carry the two leading backslashes that
// a queue's destination gives it.
int create_pipe_queue(const char *queue, int32_t setting, const char *node);

// 0 created, 1 not created. entry is "cmd=" followed by the interpreter's path.
int create_batch_queue(const char *queue, int32_t setting, const char *entry);

// The service's status for the removal: 0 removed, anything else not.
int delete_queue(const char *queue);
