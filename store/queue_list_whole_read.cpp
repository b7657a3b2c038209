#include "store/queue_list_whole_read.h"

#include <cstdio>
#include <utility>

#include "common/system_calls.h"

namespace {

const unsigned long long FILE_TIME_PER_MS = 10000;

unsigned long long file_time_now()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

// Read while no writer was at work. A last write ahead of this machine's
// clock (a file server whose clock runs ahead) is not taken as an old one.
bool settled_read(const QueueListSnapshot &snapshot)
{
    if (snapshot.found != QUEUE_LIST_READ || snapshot.changed_while_read)
        return false;
    unsigned long long now = file_time_now();
    return snapshot.write_time <= now &&
           now - snapshot.write_time >= QUEUE_LIST_SETTLE_MS * FILE_TIME_PER_MS;
}

// Two looks found the same file, or both found none.
bool same_looks(const QueueListSnapshot &earlier, const QueueListSnapshot &later)
{
    if (earlier.found == QUEUE_LIST_ABSENT && later.found == QUEUE_LIST_ABSENT)
        return true;
    return !earlier.changed_while_read && !later.changed_while_read &&
           earlier.write_time == later.write_time && same_queue_list_bytes(earlier, later);
}

// One look at the file, its bytes fed to the splitter (when given) afresh.
void take_look(const char *path, QueueListSnapshot *snapshot, QueueListSplitter *splitter)
{
    if (splitter != nullptr)
        begin_queue_list_bytes(splitter);
    take_queue_list_snapshot(path, snapshot, splitter);
}

}  // namespace

void take_whole_queue_list_snapshot(const char *path, QueueListSnapshot *snapshot,
                                    QueueListSplitter *splitter)
{
    take_look(path, snapshot, splitter);
    if (snapshot->found != QUEUE_LIST_READ || settled_read(*snapshot))
        return;
    QueueListSnapshot previous = {};
    for (DWORD waited = 0; waited < QUEUE_LIST_WHOLE_WAIT_MS; waited += QUEUE_LIST_RECHECK_MS) {
        std::swap(previous, *snapshot);
        release_queue_list_snapshot(snapshot);
        system_calls.sleep(QUEUE_LIST_RECHECK_MS);
        take_look(path, snapshot, splitter);
        if (snapshot->found == QUEUE_LIST_UNREADABLE || settled_read(*snapshot) ||
            same_looks(previous, *snapshot)) {
            release_queue_list_snapshot(&previous);
            return;
        }
    }
    release_queue_list_snapshot(&previous);
    char reason[QUEUE_LIST_REASON_SIZE];
    snprintf(reason, sizeof reason,
             "It kept changing while trellis read it: for %lu seconds no two looks %lu ms apart "
             "found the same content. Another program or workstation is writing it.",
             static_cast<unsigned long>(QUEUE_LIST_WHOLE_WAIT_MS / 1000),
             static_cast<unsigned long>(QUEUE_LIST_RECHECK_MS));
    refuse_queue_list_snapshot(snapshot, reason);
}
