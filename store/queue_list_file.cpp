// read_queue_list and write_queue_list: the reader and the safe save on the
// path that locate_queue_list gives at every call. What the reader found is
// kept for the run, for the save to compare with; a location that cannot be
// known counts as a file that cannot be read, and so does a file that could
// not be caught whole.
#include "store/queue_list_file.h"

#include <cstddef>
#include <cstdlib>

#include "common/batch_environment.h"
#include "store/config_state.h"
#include "store/queue_list_bytes.h"
#include "store/queue_list_location.h"
#include "store/queue_list_save.h"
#include "store/queue_list_save_record.h"
#include "store/queue_list_snapshot.h"
#include "store/queue_list_utf16.h"
#include "store/queue_list_whole_read.h"

namespace {

// A file saved as UTF-16 is judged as its text in the ANSI code page; one
// whose text cannot be had there whole counts as unreadable, never as a
// file without sections.
void judge_utf16_text(QueueListSplitter *splitter)
{
    char reason[QUEUE_LIST_REASON_SIZE];
    size_t length = 0;
    char *text =
        queue_list_utf16_text(queue_list_seen.bytes, static_cast<size_t>(queue_list_seen.size),
                              &length, reason, sizeof reason);
    begin_queue_list_text(splitter);
    if (text == nullptr) {
        refuse_queue_list_snapshot(&queue_list_seen, reason);
        return;
    }
    feed_queue_list_bytes(splitter, text, length);
    free(text);
}

}  // namespace

void read_queue_list()
{
    char path[QUEUE_LIST_PATH_SIZE];
    char reason[QUEUE_LIST_LOCATION_REASON_SIZE];
    QueueListLocation location = locate_queue_list(path, sizeof path, reason, sizeof reason);
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    // The file at the fallback is not the project's: reading it would be a
    // guess, and its nodes would go into queues that stay.
    if (location == QUEUE_LIST_NOT_LOCATED) {
        unlocated_queue_list_snapshot(path, reason, &queue_list_seen);
        keep_queue_list_read(0);
        return;
    }
    QueueListSplitter splitter;
    release_queue_list_snapshot(&queue_list_seen);
    take_whole_queue_list_snapshot(path, &queue_list_seen, &splitter);
    if (queue_list_seen.found == QUEUE_LIST_READ && splitter.utf16)
        judge_utf16_text(&splitter);
    finish_queue_list_bytes(&splitter);
    // A read that failed part-way gives nothing rather than half a file.
    if (queue_list_seen.found != QUEUE_LIST_READ)
        transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    keep_queue_list_read(queue_list_seen.found == QUEUE_LIST_READ);
}

void write_queue_list()
{
    char path[QUEUE_LIST_PATH_SIZE];
    char reason[QUEUE_LIST_LOCATION_REASON_SIZE];
    const QueueListSnapshot *seen = &queue_list_seen;
    QueueListSnapshot unlocated = {};
    // Where queue.lst is cannot be known now: the save asks before writing
    // at the fallback, as for a file it never read.
    if (locate_queue_list(path, sizeof path, reason, sizeof reason) == QUEUE_LIST_NOT_LOCATED) {
        unlocated_queue_list_snapshot(path, reason, &unlocated);
        seen = &unlocated;
    }
    char failure[QUEUE_LIST_FAILURE_SIZE];
    if (!save_queue_list_file(path, seen, failure, sizeof failure)) {
        tell_queue_list_failure(failure, batch_environment());
        return;
    }
    record_queue_list_saved(path);
}
