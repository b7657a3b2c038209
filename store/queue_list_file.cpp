// read_queue_list and write_queue_list: the reader and the safe save on the
// path that locate_queue_list gives at every call. What the reader found is
// kept for the run, for the save to compare with.
#include "store/queue_list_file.h"

#include <cstddef>

#include "store/batch_environment.h"
#include "store/config_state.h"
#include "store/queue_list_bytes.h"
#include "store/queue_list_location.h"
#include "store/queue_list_save.h"
#include "store/queue_list_snapshot.h"

void read_queue_list()
{
    char path[QUEUE_LIST_PATH_SIZE];
    locate_queue_list(path, sizeof path);
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    QueueListSplitter splitter;
    begin_queue_list_bytes(&splitter);
    release_queue_list_snapshot(&queue_list_seen);
    take_queue_list_snapshot(path, &queue_list_seen, &splitter);
    finish_queue_list_bytes(&splitter);
    // A read that failed part-way gives nothing rather than half a file.
    if (queue_list_seen.found != QUEUE_LIST_READ)
        transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
}

void write_queue_list()
{
    char path[QUEUE_LIST_PATH_SIZE];
    locate_queue_list(path, sizeof path);
    char failure[QUEUE_LIST_FAILURE_SIZE];
    if (!save_queue_list_file(path, &queue_list_seen, failure, sizeof failure))
        tell_queue_list_failure(failure, batch_environment());
}
