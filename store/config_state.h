// The in-memory configuration of every product: queue_config (what is applied
// and saved to queue.lst), machine_snapshot (what the workstation already
// has), and the dialog's three record arrays. The stores are reached through
// the transfer operations, which copy one product's slots 0 .. n to or from
// caller arrays of MAX_QUEUE_SLOTS entries. Free of windows.h.
#pragma once

#include <cstdint>

#include "common/product_catalogue.h"

const int16_t CONFIG_LOAD = 0;
const int16_t CONFIG_STORE = 1;

typedef char NodeSlots[MAX_QUEUE_SLOTS][NODE_NAME_SIZE];

struct ProductConfig {
    NodeSlots node;
    int32_t overwrite[MAX_QUEUE_SLOTS];
};

struct ProductSnapshot {
    NodeSlots node;
    int32_t overwrite[MAX_QUEUE_SLOTS];
    int32_t exists[MAX_QUEUE_SLOTS];
};

struct ProductQueueRecord {
    NodeSlots node;
    int32_t selected;
    int32_t overwrite[MAX_QUEUE_SLOTS];
    int32_t remote[MAX_QUEUE_SLOTS];
    int32_t exists[MAX_QUEUE_SLOTS];
};

// By product index; reached through the transfers below.
extern ProductConfig queue_config[PRODUCT_COUNT];
extern ProductSnapshot machine_snapshot[PRODUCT_COUNT];

// By product index: 1 when the queue.lst read into queue_config names the
// product, that is when the reader took at least one line of its section (its
// node line, or the line of one of its queues), 0 otherwise. A header alone
// names nothing: a file cut short after it looks the same, and an
// administrator who means local queues writes "node=", as the save does.
// Resetting queue_config clears it; only the reader sets it.
extern int32_t queue_list_named[PRODUCT_COUNT];

// By product index; the dialog works on these directly.
extern ProductQueueRecord file_records[PRODUCT_COUNT];
extern ProductQueueRecord edit_records[PRODUCT_COUNT];
extern ProductQueueRecord machine_records[PRODUCT_COUNT];

// CONFIG_LOAD copies the product's slots out of queue_config, any other
// direction copies them in. PRODUCT_ALL resets queue_config alone (empty
// nodes, overwrite 1), whatever the direction and arrays. A code that names
// no product: a load empties node 0 and sets overwrite[0] to 0, a store does
// nothing.
void transfer_queue_config(int16_t direction, ProductCode code, NodeSlots nodes,
                           int32_t *overwrite);

// The same for machine_snapshot, with the exists flags as a third array;
// PRODUCT_ALL resets machine_snapshot alone (exists flags 0).
void transfer_machine_snapshot(int16_t direction, ProductCode code, NodeSlots nodes,
                               int32_t *overwrite, int32_t *exists);

// Copies slot 1 into slot 0 and returns 1 when slots 1 .. count-1 hold the
// same text (case-sensitive); otherwise empties slot 0 and returns 0.
int common_node(NodeSlots nodes, int count);

// flags[0] := 1 when any of flags[1] .. flags[count-1] is nonzero, else 0.
int any_queue_flag(int32_t *flags, int count);

// Copies a node text into a slot. A text that does not fit is refused: the
// slot is emptied and 0 returned, so no slot ever holds a cut, wrong name.
// For the tests, which fill slots by hand; the program's slots are filled
// by the queue.lst reader and the dialog, each with its own length rule.
int set_node_slot(char *slot, const char *text);
