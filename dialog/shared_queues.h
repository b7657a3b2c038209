// Keeps the remote setting of a queue that several products list ("ZYreport",
// "ZYarchival") equal in all of them, in the dialog's working records and in
// queue_config at once. Free of windows.h.
#pragma once

#include "store/config_state.h"

// Copies remote flag and node of records[product] slot into every member
// slot of the shared queue that the slot belongs to (or, for an ALL slot, of
// every shared queue the product lists). Other slots: nothing.
void sync_shared_queues(ProductQueueRecord *records, int product, int slot);
