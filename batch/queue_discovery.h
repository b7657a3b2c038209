// What the workstation already has: whether a product has any or all of its
// queues (their registry keys), and what the batch service knows of one queue.
#pragma once

#include <cstddef>

#include "app/product_catalogue.h"

// 1 when at least one queue key of the product opens, else 0.
int product_has_any_queue(ProductCode code);

// 1 when every queue key of the product opens, else 0 (also for a code
// without a queue list).
int product_has_all_queues(ProductCode code);

// 1 when the batch service knows the queue, with its node in node (empty for
// a batch queue; a pipe queue's node, possibly with its two leading
// backslashes); 0 otherwise, node untouched.
int queue_info(const char *queue, char *node, size_t node_size);
