// Creating and removing queues of the batch service: a pipe queue that
// forwards to the same-named queue on a remote node, a local batch queue run
// by the command interpreter, and removal.
#pragma once

#include <windows.h>

#include <cstdint>

#include "batch/queue_discovery.h"

// Set for the rest of the run by the first "access denied" that a pipe-queue
// (resp. batch-queue) creation receives; while set, such creations are
// refused without reaching the service. Removal has no latch.
extern int pipe_denied_latch;
extern int batch_denied_latch;

// 0 created, 1 not created. node may carry the two leading backslashes that
// a queue's destination gives it. status (may be null) receives the
// service's answer: 5 when a latch refused it beforehand, 87 for a node
// that makes no destination.
int create_pipe_queue(const char *queue, int32_t setting, const char *node,
                      LONG *status = nullptr);

// 0 created, 1 not created. entry is "cmd=" followed by the interpreter's path.
int create_batch_queue(const char *queue, int32_t setting, const char *entry,
                       LONG *status = nullptr);

// Creates the queue again as the service described it before it was
// removed, and enables and starts it; the service's status. Neither latch
// holds it back and it shows nothing: it is the last chance to keep the
// queue, and its outcome goes into the pass's report.
LONG restore_queue(const char *queue, const QueueDescription &description);

// 1 when the latch of the kind that node asks for (pipe queue when it is
// not empty) is set, so that a creation of that kind would be refused.
int creation_latched(const char *node);

// The service's status for the removal: 0 removed, anything else not.
int delete_queue(const char *queue);
