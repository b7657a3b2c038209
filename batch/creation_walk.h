// The order in which the creation pass visits the products. Free of
// windows.h.
#pragma once

#include "common/product_catalogue.h"

const int CREATION_STEP_COUNT = 12;

// Step by step: ZY_Shell first, ZYN2D last. Each product's key and queues in
// slot order are those of its catalogue entry.
extern const ProductCode CREATION_WALK[CREATION_STEP_COUNT];
