// One queue slot of a product's configuration set as the dialog leaves it:
// its node and its overwrite flag, the product's other slots as they were.
#pragma once

#include <cstdint>

#include "common/product_catalogue.h"

void configure_queue_slot(ProductCode code, int slot, const char *node, int32_t overwrite);
