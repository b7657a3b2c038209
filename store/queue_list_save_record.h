// What a save of queue.lst put into the file, beside what the program had
// read from it, kept for the run until the dialog has ended: the dialog
// saves, and the run flow above it leaves the record in the Application
// log, so that every change the workstations then follow is on record.
// Free of windows.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/config_state.h"
#include "store/queue_list_content.h"
#include "store/queue_list_location.h"

// The bytes of the file as a save writes it: the content's line ends as
// CR LF.
const int QUEUE_LIST_SAVED_SIZE = 2 * QUEUE_LIST_CONTENT_SIZE;

struct QueueListSaveRecord {
    // 1 once a save in this run put its content in place.
    int saved;
    char path[QUEUE_LIST_PATH_SIZE];
    // What the last read found: 1 when it read the file, and then which
    // products it named and the node of each of their queue slots.
    int read;
    int32_t named_before[PRODUCT_COUNT];
    NodeSlots nodes_before[PRODUCT_COUNT];
    // The nodes the save wrote (it writes every product's section).
    NodeSlots nodes_after[PRODUCT_COUNT];
    char bytes[QUEUE_LIST_SAVED_SIZE];
    size_t size;
};

extern QueueListSaveRecord queue_list_save_record;

// Called by the reader when it is done: queue_config and queue_list_named as
// it left them are what the file held; read is 1 when the file was read.
void keep_queue_list_read(int read);

// Called by the save once the file at path holds queue_config's content.
void record_queue_list_saved(const char *path);

// 1 when the save gave some queue of the product another node than the
// read had found, or named a product the read had not.
int queue_list_product_changed(int index);
