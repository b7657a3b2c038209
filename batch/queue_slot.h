// Where a queue sits in a product's list of queues. Free of windows.h.
#pragma once

#include "common/product_catalogue.h"

// 1-based position of the queue among the product's queues, names compared
// without regard to case; 0 when the name is not there or the code names no
// product.
int queue_slot(ProductCode code, const char *queue);
