// The creation pass: creates, replaces or leaves the queues of every product
// that is installed and was selected, as queue_config says.
#pragma once

#include "app/product_catalogue.h"

void create_queues();

// The decision for one queue of a product: exists is 1 when its queue key
// opened. Absent: created (pipe queue when its slot has a node, batch queue
// otherwise). Present: removed and created again when its overwrite flag is
// 1 and the removal succeeded, else left alone.
void create_one_queue(ProductCode code, const char *queue, int exists);
