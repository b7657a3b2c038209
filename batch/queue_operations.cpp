#include "batch/queue_operations.h"

#include <windows.h>

#include <cstdio>

#include "batch/answer_place.h"
#include "batch/destination_parse.h"
#include "batch/jobvex_binding.h"
#include "batch/queue_record.h"
#include "common/system_calls.h"

int pipe_denied_latch = 0;
int batch_denied_latch = 0;

namespace {

const LONG STATUS_ACCESS_DENIED = ERROR_ACCESS_DENIED;
const char ACCESS_ERROR_TEXT[] =
    "KELVORA access error. \nYou do not have privileges to manage queues. \nQueues cannot be "
    "Created";
const size_t DESTINATION_SIZE = 64;

QueueRecord queue_record(const char *queue, int32_t kind, int32_t setting,
                         const char *const *entries)
{
    // Zeroing the whole record gives the unused words, both state words and entry_name their
    // defaults; callers then overwrite what differs.
    QueueRecord record = {};
    record.name = queue;
    record.kind = kind;
    record.setting = setting;
    record.fixed_setting = QUEUE_FIXED_SETTING;
    record.text_field = " ";
    record.entries = entries;
    return record;
}

// A remote registry that answers means the node speaks the service's own
// addressing, "\\NODE\QUEUE"; any other node is addressed "QUEUE@NODE".
bool node_answers_registry(const char *node)
{
    char machine[DESTINATION_SIZE];
    int length = snprintf(machine, sizeof machine, "\\\\%s", node);
    if (length < 0 || (size_t)length >= sizeof machine)
        return false;
    HKEY remote = nullptr;
    if (system_calls.reg_connect_registry(machine, HKEY_LOCAL_MACHINE, &remote) != ERROR_SUCCESS)
        return false;
    // Only the fact that the connection succeeded matters, so the handle is closed unused.
    RegCloseKey(remote);
    return true;
}

// Hands the record to the service; once the queue is created, it is enabled
// and started as the state words say, and service receives those calls.
LONG hand_over(const char *queue, const QueueRecord &record, int32_t enabled_state,
               int32_t started_state, ServiceStateCalls *service)
{
    LONG status = jobvex_calls.create(queue, record);
    if (status == 0)
        *service = put_in_service(queue, enabled_state, started_state);
    return status;
}

// A latched kind is refused as the service refused it the first time.
int create_unless_latched(const char *queue, const QueueRecord &record, int *denied_latch,
                          LONG *status, ServiceStateCalls *service)
{
    if (*denied_latch) {
        *status = STATUS_ACCESS_DENIED;
        return 1;
    }
    *status = hand_over(queue, record, SWITCH_NOT_GIVEN, SWITCH_NOT_GIVEN, service);
    if (*status == 0)
        return 0;
    if (*status == STATUS_ACCESS_DENIED) {
        *denied_latch = 1;
        system_calls.message_box(nullptr, ACCESS_ERROR_TEXT, "WARNING", MB_OK | MB_ICONWARNING);
    }
    return 1;
}

// The destination a pipe queue forwards to; false when node makes none.
bool pipe_destination(const char *queue, const char *node, char *destination, size_t size)
{
    // A node read back from an existing queue may still carry the two
    // backslashes of its destination.
    node = machine_of_node(node);
    if (node[0] == '\0')
        return false;
    int length = node_answers_registry(node)
                     ? snprintf(destination, size, "\\\\%s\\%s", node, queue)
                     : snprintf(destination, size, "%s@%s", queue, node);
    return length >= 0 && (size_t)length < size;
}

// A new queue of either kind, to node (pipe) or run by entry (batch). The
// answers go where the caller asked, or nowhere; service starts with no
// call made, which is what a refused creation leaves.
int create_new_queue(const char *queue, int32_t kind, int32_t setting, const char *node_or_entry,
                     LONG *status, ServiceStateCalls *service)
{
    LONG own_status;
    ServiceStateCalls own_service;
    status = answer_place(status, &own_status);
    service = answer_place(service, &own_service);
    *service = ServiceStateCalls{};
    char destination[DESTINATION_SIZE];
    const char *entries[2] = {node_or_entry, nullptr};
    if (kind == QUEUE_KIND_PIPE) {
        if (!pipe_destination(queue, node_or_entry, destination, sizeof destination)) {
            *status = ERROR_INVALID_PARAMETER;
            return 1;
        }
        entries[0] = destination;
    }
    QueueRecord record = queue_record(queue, kind, setting, entries);
    if (kind == QUEUE_KIND_PIPE)
        return create_unless_latched(queue, record, &pipe_denied_latch, status, service);
    record.entry_name = "cmd";
    return create_unless_latched(queue, record, &batch_denied_latch, status, service);
}

}  // namespace

int create_pipe_queue(const char *queue, int32_t setting, const char *node, LONG *status,
                      ServiceStateCalls *service)
{
    return create_new_queue(queue, QUEUE_KIND_PIPE, setting, node, status, service);
}

int create_batch_queue(const char *queue, int32_t setting, const char *entry, LONG *status,
                       ServiceStateCalls *service)
{
    return create_new_queue(queue, QUEUE_KIND_BATCH, setting, entry, status, service);
}

ServiceStateCalls put_in_service(const char *queue, int32_t enabled_state, int32_t started_state)
{
    ServiceStateCalls service = {};
    if (enabled_state != SWITCH_OFF) {
        service.enable_called = 1;
        service.enable_status = jobvex_calls.enable(queue);
    }
    if (started_state != SWITCH_OFF) {
        service.start_called = 1;
        service.start_status = jobvex_calls.start(queue);
    }
    return service;
}

// An enable that answers 0 followed by a start that answers 5 gives 1; a call that was not made
// cannot count as refused.
int service_state_refused(const ServiceStateCalls &service)
{
    return (service.enable_called && service.enable_status != 0) ||
           (service.start_called && service.start_status != 0);
}

LONG restore_queue(const char *queue, const QueueDescription &description,
                   ServiceStateCalls *service)
{
    const char *entries[2] = {description.entry, nullptr};
    QueueRecord record = queue_record(queue, description.kind, description.setting, entries);
    record.fixed_setting = description.fixed_setting;
    record.text_field = description.has_text_field ? description.text_field : nullptr;
    record.entry_name = description.has_entry_name ? description.entry_name : nullptr;
    *service = ServiceStateCalls{};
    return hand_over(queue, record, description.enabled_state, description.started_state, service);
}

int creation_latched(const char *node)
{
    // An empty node stands for a batch queue, the same convention that queue_info follows when it
    // reports one.
    return node[0] != '\0' ? pipe_denied_latch : batch_denied_latch;
}

int delete_queue(const char *queue, LONG *purge_status)
{
    jobvex_calls.disable(queue);
    LONG purged = jobvex_calls.purge(queue);
    if (purge_status != nullptr)
        *purge_status = purged;
    return (int)jobvex_calls.remove(queue);
}
