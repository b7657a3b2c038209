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

// What putting a queue in service came to: whether ordinal 22 (enable) and
// ordinal 8 (start) were called, and what each answered.
struct ServiceStateCalls {
    int enable_called;
    LONG enable_status;
    int start_called;
    LONG start_status;
};

// Enables (22) and starts (8) the queue, each unless its kept state says it
// was off; SWITCH_NOT_GIVEN counts as on. Both are tried whatever the
// first answers; what each call answered.
ServiceStateCalls put_in_service(const char *queue, int32_t enabled_state, int32_t started_state);

// 1 when ordinal 22 or 8 was called and refused.
int service_state_refused(const ServiceStateCalls &service);

// 0 created, 1 not created. node may carry the two leading backslashes that
// a queue's destination gives it. status (may be null) receives the
// service's answer: 5 when a latch refused it beforehand, 87 for a node
// that makes no destination. A created queue is enabled and started, and
// service (may be null) receives what those two calls answered; "created"
// stands whatever they answer.
int create_pipe_queue(const char *queue, int32_t setting, const char *node, LONG *status = nullptr,
                      ServiceStateCalls *service = nullptr);

// 0 created, 1 not created. entry is "cmd=" followed by the interpreter's path.
int create_batch_queue(const char *queue, int32_t setting, const char *entry,
                       LONG *status = nullptr, ServiceStateCalls *service = nullptr);

// Creates the queue again as the service described it before it was
// removed, every word of the description as it was, and enables and starts
// it unless the description says it was disabled or stopped (service
// receives those calls); the service's status for the creation. Neither
// latch holds it back and it shows nothing: it is the last chance to keep
// the queue, and its outcome goes into the pass's report.
LONG restore_queue(const char *queue, const QueueDescription &description,
                   ServiceStateCalls *service);

// 1 when the latch of the kind that node asks for (pipe queue when it is
// not empty) is set, so that a creation of that kind would be refused.
int creation_latched(const char *node);

// The service's status for the removal: 0 removed, anything else not.
// purge_status (may be null) receives what the purge of its waiting jobs
// before the removal answered.
int delete_queue(const char *queue, LONG *purge_status = nullptr);
