// The order in which the creation pass visits the products, and where a
// queue sits in a product's list. Free of windows.h.
#pragma once

#include "common/product_catalogue.h"

const int CREATION_STEP_COUNT = 12;

// Step by step: ZY_Shell first, ZYN2D last. Each product's key and queues in
// slot order are those of its catalogue entry.
extern const ProductCode CREATION_WALK[CREATION_STEP_COUNT];

// 1-based position of the queue among the product's queues, names compared
// without regard to case; 0 when the name is not there or the code names no
// product.
int queue_slot(ProductCode code, const char *queue);
