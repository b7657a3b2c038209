// The event a save of queue.lst from the dialog leaves once the dialog has
// ended (store/queue_list_save_record.h keeps what the save did): the file,
// the size and CRC-32 of what it now holds, the same fingerprint the runs
// without windows give of the queue.lst they read, and each product
// whose nodes changed, as trellis had read them and as saved.
#pragma once

#include <cstddef>

#include "store/config_state.h"

// "every queue local", "every queue to SRV1", "ZYhline to serverB, ZYplot
// local, ...", or "not named (no line in queue.lst)" when named is 0.
void describe_product_nodes(int index, int named, const NodeSlots nodes, char *text, size_t size);

// Nothing when the dialog saved nothing.
void write_queue_list_save_event();
