// What the workstation already has: whether a product has any or all of its
// queues (their registry keys), and what the batch service knows of one queue.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "common/product_catalogue.h"

// 1 when at least one queue key of the product opens, else 0.
int product_has_any_queue(ProductCode code);

// 1 when every queue key of the product opens, else 0 (also for a code
// without a queue list).
int product_has_all_queues(ProductCode code);

// What describe_queue found.
const int QUEUE_NOT_KNOWN = 0;
const int QUEUE_DESCRIBED = 1;
// The queue exists, but its destination cannot be told: its answer block is
// malformed, names no destination, or its node does not fit a node slot.
const int QUEUE_DESTINATION_UNKNOWN = 2;

const size_t DESCRIPTION_TEXT_SIZE = 1024;

// An existing queue as the service describes it at level 2: enough to
// create it again as it was.
struct QueueDescription {
    int32_t kind;
    int32_t setting;
    int32_t fixed_setting;
    // SWITCH_ON, SWITCH_OFF, or SWITCH_NOT_GIVEN when the
    // service's answer does not say.
    int32_t enabled_state;
    int32_t started_state;
    bool has_text_field;
    char text_field[DESCRIPTION_TEXT_SIZE];
    char entry[DESCRIPTION_TEXT_SIZE];  // destination, or interpreter entry
    bool has_entry_name;
    char entry_name[DESCRIPTION_TEXT_SIZE];
    char node[NODE_NAME_SIZE];  // "" for a batch queue
    // For QUEUE_DESTINATION_UNKNOWN: why, as a phrase for the report.
    char unknown_reason[DESCRIPTION_TEXT_SIZE + 96];
};

// Asks the service about the queue (sizing call, then fetching call) and
// reads its answer. QUEUE_NOT_KNOWN also when the query fails; *status then
// holds the service's status (or the reason the answer was not fetched).
// status may be null.
int describe_queue(const char *queue, QueueDescription *description, LONG *status);

// 1 when the batch service knows the queue, with its node in node (empty for
// a batch queue; a pipe queue's node, possibly with its two leading
// backslashes); QUEUE_DESTINATION_UNKNOWN (non-zero, so the queue counts as
// existing) with node empty when its destination cannot be told; 0
// otherwise, node untouched. A node is never stored cut.
int queue_info(const char *queue, char *node, size_t node_size);
