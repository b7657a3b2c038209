// read_queue_list and write_queue_list: the reader and the safe save on the
// path that locate_queue_list gives at every call.
#include <cstddef>

#include "store/batch_environment.h"
#include "store/queue_list_lines.h"
#include "store/queue_list_location.h"
#include "store/queue_list_reader.h"
#include "store/queue_list_save.h"
#include "store/queue_list_writer.h"

void read_queue_list()
{
    char path[QUEUE_LIST_PATH_SIZE];
    locate_queue_list(path, sizeof path);
    read_queue_list_file(path);
}

void write_queue_list()
{
    char path[QUEUE_LIST_PATH_SIZE];
    locate_queue_list(path, sizeof path);
    char failure[QUEUE_LIST_FAILURE_SIZE];
    if (!save_queue_list_file(path, failure, sizeof failure))
        tell_queue_list_failure(failure, batch_environment());
}
