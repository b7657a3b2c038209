#include "batch/creation_pass.h"

#include <windows.h>

#include <cstdio>

#include "batch/pass_report.h"
#include "batch/queue_discovery.h"
#include "batch/queue_key.h"
#include "batch/queue_operations.h"
#include "batch/queue_record.h"
#include "batch/replacement_journal.h"
#include "common/text_copy.h"

static_assert(MAX_WORK_REQUESTS <= MAX_PASS_OUTCOMES,
              "the pass report keeps a record for every request of a work list");

namespace {

// The status a creation is given when the interpreter entry cannot be made.
const LONG STATUS_NO_INTERPRETER = ERROR_BAD_PATHNAME;

// "cmd=" followed by the command interpreter of the system directory.
bool interpreter_entry(char *entry, size_t size)
{
    char system_dir[500];
    UINT length = GetSystemDirectoryA(system_dir, sizeof system_dir);
    if (length == 0 || length >= sizeof system_dir)
        return false;
    int written = snprintf(entry, size, "cmd=%s\\cmd.exe", system_dir);
    return written > 0 && (size_t)written < size;
}

// The queue a request asks for: a pipe queue to node, or else a local batch
// queue run by the interpreter entry. service is left as it was given when
// no creation is called.
int create_requested_queue(const char *queue, const char *node, const char *entry, LONG *status,
                           ServiceStateCalls *service)
{
    if (node[0] != '\0')
        return create_pipe_queue(queue, QUEUE_SETTING, node, status, service);
    if (entry[0] == '\0') {
        *status = STATUS_NO_INTERPRETER;
        return 1;
    }
    return create_batch_queue(queue, QUEUE_SETTING, entry, status, service);
}

// A record of the queue's appearance, with what was asked of it.
PassOutcome outcome_of(ProductCode code, const char *queue, const char *node, QueueOutcome what)
{
    PassOutcome outcome = {};
    outcome.product = code;
    copy_text(outcome.queue, sizeof outcome.queue, queue);
    copy_text(outcome.node, sizeof outcome.node, node);
    outcome.result = what;
    return outcome;
}

void keep_old(PassOutcome *outcome, const QueueDescription &old)
{
    outcome->old_kind = old.kind;
    copy_text(outcome->old_entry, sizeof outcome->old_entry, old.entry);
    outcome->old_state_known =
        old.enabled_state != SWITCH_NOT_GIVEN && old.started_state != SWITCH_NOT_GIVEN;
}

// The queue is left untouched, for a reason that no status of the service's
// gives.
void report_not_replaced(PassOutcome *outcome, const char *why)
{
    outcome->result = QUEUE_NOT_REPLACED;
    copy_text(outcome->reason, sizeof outcome->reason, why);
    add_pass_outcome(*outcome);
}

// The queue is left untouched, for a reason and the status that tells it.
void report_not_replaced_status(PassOutcome *outcome, const char *why, LONG status)
{
    outcome->has_status = 1;
    outcome->status = status;
    report_not_replaced(outcome, why);
}

// The removal was refused after the queue had been disabled and purged on
// the way to it: it is put back in service as its description said.
void keep_refused_removal(const char *queue, const QueueDescription &old, LONG refused,
                          PassOutcome *outcome)
{
    outcome->result = QUEUE_LEFT_IN_PLACE;
    outcome->status = refused;
    outcome->service = put_in_service(queue, old.enabled_state, old.started_state);
    add_pass_outcome(*outcome);
}

// The new queue was refused after the old one was removed: the old one is
// made again from its description.
void restore_replaced_queue(const char *queue, const QueueDescription &old, LONG failure,
                            PassOutcome *outcome)
{
    outcome->status = failure;
    outcome->restore_status = restore_queue(queue, old, &outcome->service);
    outcome->result = outcome->restore_status == 0 ? QUEUE_RESTORED : QUEUE_LOST;
    add_pass_outcome(*outcome);
}

// Before the old queue is touched, what the replacement makes and the old
// queue's whole description go into its record, so that a run cut short
// leaves the next one what it needs to finish; 0 once it is there whole.
LONG record_replacement(const char *queue, const char *node, const char *entry,
                        const QueueDescription &old)
{
    static ReplacementRecord record;
    record = ReplacementRecord{};
    copy_text(record.queue, sizeof record.queue, queue);
    copy_text(record.node, sizeof record.node, node);
    copy_text(record.entry, sizeof record.entry, entry);
    record.old = old;
    return write_replacement_record(record);
}

void report_not_recorded(const char *queue, LONG status, PassOutcome *outcome)
{
    char why[sizeof outcome->reason];
    if (status == ERROR_ALREADY_EXISTS) {
        snprintf(why, sizeof why,
                 "an earlier replacement of it was cut short and is not finished yet (its "
                 "record is HKLM\\%s\\%s)",
                 REPLACEMENTS_KEY, queue);
        report_not_replaced(outcome, why);
        return;
    }
    snprintf(why, sizeof why,
             "the record that would let the next run finish the replacement if this one were "
             "cut short could not be written to HKLM\\%s\\%s",
             REPLACEMENTS_KEY, queue);
    report_not_replaced_status(outcome, why, status);
}

// An existing queue whose overwrite flag is 1: it is removed only when its
// description is kept, so that it can be made again if the new one fails,
// when its destination is known, so that a remote queue never turns local
// because its node could not be read, and when its replacement is recorded.
// The record goes once the replacement has come to its end, except when
// the queue is lost: the next run then tries again from it.
void replace_queue(ProductCode code, const char *queue, const char *node, const char *entry)
{
    PassOutcome outcome = outcome_of(code, queue, node, QUEUE_REPLACED);
    QueueDescription old;
    LONG status = 0;
    int found = describe_queue(queue, &old, &status);
    if (found == QUEUE_NOT_KNOWN) {
        report_not_replaced_status(&outcome, "the batch service could not describe it", status);
        return;
    }
    if (found == QUEUE_DESTINATION_UNKNOWN) {
        report_not_replaced(&outcome, old.unknown_reason);
        return;
    }
    keep_old(&outcome, old);
    // A refused kind would be refused again once the old queue is gone.
    if (creation_latched(node)) {
        report_not_replaced_status(&outcome, "queues of this kind cannot be created",
                                   ERROR_ACCESS_DENIED);
        return;
    }
    if (node[0] == '\0' && entry[0] == '\0') {
        report_not_replaced_status(&outcome, "the command interpreter's path could not be had",
                                   STATUS_NO_INTERPRETER);
        return;
    }
    status = record_replacement(queue, node, entry, old);
    if (status != 0) {
        report_not_recorded(queue, status, &outcome);
        return;
    }
    status = delete_queue(queue, &outcome.purge_status);
    if (status != 0) {
        keep_refused_removal(queue, old, status, &outcome);
        remove_replacement_record(queue);
        return;
    }
    if (create_requested_queue(queue, node, entry, &status, &outcome.service) != 0) {
        restore_replaced_queue(queue, old, status, &outcome);
        if (outcome.result != QUEUE_LOST)
            remove_replacement_record(queue);
        return;
    }
    remove_replacement_record(queue);
    add_pass_outcome(outcome);
}

// A queue the run leaves as it is, but that takes no jobs or runs none: both
// calls, whichever was off, since a second enable or start changes nothing.
void put_queue_in_service(const QueueRequest &request)
{
    PassOutcome outcome =
        outcome_of(request.product, request.queue, request.node, QUEUE_PUT_IN_SERVICE);
    outcome.service = put_in_service(request.queue, SWITCH_NOT_GIVEN, SWITCH_NOT_GIVEN);
    add_pass_outcome(outcome);
}

}  // namespace

void create_one_queue(const QueueRequest &request, int exists)
{
    char entry[520] = "";
    interpreter_entry(entry, sizeof entry);
    const char *queue = request.queue;
    const char *node = request.node;

    if (!exists) {
        PassOutcome outcome = outcome_of(request.product, queue, node, QUEUE_CREATED);
        if (create_requested_queue(queue, node, entry, &outcome.status, &outcome.service) != 0)
            outcome.result = QUEUE_NOT_CREATED;
        else
            // A record kept for a queue that was lost has served its end.
            remove_replacement_record(queue);
        add_pass_outcome(outcome);
        return;
    }
    if (request.action == REQUEST_REPLACE)
        replace_queue(request.product, queue, node, entry);
    else
        add_pass_outcome(outcome_of(request.product, queue, node, QUEUE_UNTOUCHED));
}

void run_work_list(const WorkList &list)
{
    clear_pass_report();
    for (int i = 0; i < list.count; i++) {
        const QueueRequest &request = list.requests[i];
        switch (request.action) {
        case REQUEST_CREATE:
        case REQUEST_REPLACE:
            create_one_queue(request, queue_key_exists(request.queue));
            break;
        case REQUEST_PUT_IN_SERVICE:
            put_queue_in_service(request);
            break;
        case REQUEST_LEAVE:
            add_pass_outcome(outcome_of(request.product, request.queue, request.node, QUEUE_LEFT));
            break;
        }
    }
}

void create_queues()
{
    static WorkList list;
    selection_work_list(&list);
    run_work_list(list);
}
