// The creation pass: creates, replaces or leaves the queues of every product
// that is installed and was selected, as queue_config says. What it did with
// each queue is kept as a record in the pass report (batch/pass_report.h).
#pragma once

#include "common/product_catalogue.h"

const int CREATION_STEP_COUNT = 12;

// The order in which the pass visits the products: ZY_Shell first, ZYN2D
// last. Each product's key and queues in slot order are those of its
// catalogue entry.
extern const ProductCode CREATION_WALK[CREATION_STEP_COUNT];

// Starts a fresh pass report, then walks the products.
void create_queues();

// The decision for one queue of a product: exists is 1 when its queue key
// opened. Absent: created (pipe queue when its slot has a node, batch queue
// otherwise). Present: removed and created again when its overwrite flag is
// 1, its description could be kept, its destination is known and the
// replacement could be recorded first (batch/replacement_journal.h);
// restored from that description when the new creation fails. Each call
// adds one record to the pass report.
void create_one_queue(ProductCode code, const char *queue, int exists);
