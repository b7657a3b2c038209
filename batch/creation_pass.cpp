#include "batch/creation_pass.h"

#include <windows.h>

#include <cstdio>

#include "common/product_flags.h"
#include "common/error_text.h"
#include "common/registry_key.h"
#include "batch/pass_report.h"
#include "batch/queue_discovery.h"
#include "batch/queue_key.h"
#include "batch/queue_operations.h"
#include "batch/queue_record.h"
#include "store/config_state.h"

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

int create_queue(const char *queue, const char *node, const char *entry, LONG *status)
{
    if (node[0] != '\0')
        return create_pipe_queue(queue, QUEUE_SETTING, node, status);
    if (entry[0] == '\0') {
        *status = STATUS_NO_INTERPRETER;
        return 1;
    }
    return create_batch_queue(queue, QUEUE_SETTING, entry, status);
}

// "status 87: The parameter is incorrect."
void status_phrase(LONG status, char *text, size_t size)
{
    char reason[512];
    error_text((DWORD)status, reason, sizeof reason);
    snprintf(text, size, "status %ld: %s", (long)status, reason);
}

// What the queue was, so that an administrator can make it again by hand.
void old_queue_phrase(const QueueDescription &old, char *text, size_t size)
{
    if (old.kind == QUEUE_KIND_BATCH)
        snprintf(text, size, "a local batch queue (%s)", old.entry);
    else
        snprintf(text, size, "a pipe queue to %s", old.entry);
}

void report_not_created(const char *queue, LONG status)
{
    char reason[600];
    status_phrase(status, reason, sizeof reason);
    char what[REPORT_LINE_SIZE];
    snprintf(what, sizeof what, "could not be created (%s).", reason);
    report_queue(queue, what);
}

void report_left_alone(const char *queue, const char *why)
{
    char what[REPORT_LINE_SIZE];
    snprintf(what, sizeof what, "left as it was, not replaced: %s.", why);
    report_queue(queue, what);
}

void report_left_alone_status(const char *queue, const char *why, LONG status)
{
    char reason[600];
    status_phrase(status, reason, sizeof reason);
    char what[REPORT_LINE_SIZE];
    snprintf(what, sizeof what, "left as it was, not replaced: %s (%s).", why, reason);
    report_queue(queue, what);
}

// The new queue was refused after the old one was removed: the old one is
// made again from its description.
void restore_replaced_queue(const char *queue, const QueueDescription &old, LONG failure)
{
    char failed[600];
    status_phrase(failure, failed, sizeof failed);
    char was[DESCRIPTION_TEXT_SIZE + 64];
    old_queue_phrase(old, was, sizeof was);
    char what[REPORT_LINE_SIZE];
    LONG restored = restore_queue(queue, old);
    if (restored == 0) {
        snprintf(what, sizeof what, "could not be created anew (%s); restored as it was, %s.",
                 failed, was);
    } else {
        char refused[600];
        status_phrase(restored, refused, sizeof refused);
        snprintf(what, sizeof what,
                 "could not be created anew (%s) nor restored (%s); the queue is LOST, it was "
                 "%s.",
                 failed, refused, was);
    }
    report_queue(queue, what);
}

// An existing queue whose overwrite flag is 1: it is removed only when its
// description is kept, so that it can be made again if the new one fails,
// and when its destination is known, so that a remote queue never turns
// local because its node could not be read.
void replace_queue(const char *queue, const char *node, const char *entry)
{
    QueueDescription old;
    LONG status = 0;
    int found = describe_queue(queue, &old, &status);
    if (found == QUEUE_NOT_KNOWN) {
        report_left_alone_status(queue, "the batch service could not describe it", status);
        return;
    }
    if (found == QUEUE_DESTINATION_UNKNOWN) {
        report_left_alone(queue, old.unknown_reason);
        return;
    }
    // A refused kind would be refused again once the old queue is gone.
    if (creation_latched(node)) {
        report_left_alone_status(queue, "queues of this kind cannot be created",
                                 ERROR_ACCESS_DENIED);
        return;
    }
    status = delete_queue(queue);
    if (status != 0) {
        report_left_alone_status(queue, "it could not be removed", status);
        return;
    }
    if (create_queue(queue, node, entry, &status) != 0)
        restore_replaced_queue(queue, old, status);
}

}  // namespace

const ProductCode CREATION_WALK[CREATION_STEP_COUNT] = {
    PRODUCT_SHELL, PRODUCT_CLASH, PRODUCT_DATA,   PRODUCT_DESIGN, PRODUCT_DRAW,   PRODUCT_EQP,
    PRODUCT_ISO,   PRODUCT_MODEL, PRODUCT_PROJEC, PRODUCT_REPORT, PRODUCT_REVIEW, PRODUCT_ZYN2D,
};

void create_one_queue(ProductCode code, const char *queue, int exists)
{
    char entry[520] = "";
    interpreter_entry(entry, sizeof entry);

    NodeSlots nodes = {};
    int32_t overwrite[MAX_QUEUE_SLOTS] = {};
    transfer_queue_config(CONFIG_LOAD, code, nodes, overwrite);
    int slot = queue_slot(code, queue);
    if (slot == 0)
        return;
    const char *node = nodes[slot];

    if (!exists) {
        LONG status = 0;
        if (create_queue(queue, node, entry, &status) != 0)
            report_not_created(queue, status);
        return;
    }
    if (overwrite[slot] == 1)
        replace_queue(queue, node, entry);
}

void create_queues()
{
    clear_pass_report();
    for (int step = 0; step < CREATION_STEP_COUNT; step++) {
        const ProductEntry *entry = product_entry(CREATION_WALK[step]);
        int32_t flag = 0;
        product_flag(FLAG_READ, entry->code, &flag);
        if (flag != 1 || !hklm_key_exists(entry->product_key))
            continue;
        for (int k = 1; k < entry->entry_count; k++) {
            const char *queue = entry->queue_names[k];
            create_one_queue(entry->code, queue, queue_key_exists(queue));
        }
    }
}
