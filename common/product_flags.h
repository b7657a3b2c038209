// The process-wide product flags: one per dialog product (1: create its
// queues) and the quiet-mode flag kept under PRODUCT_NONE.
#pragma once

#include <cstdint>

#include "common/product_catalogue.h"

const ProductCode FLAGS_ALL = -1;
const int16_t FLAG_READ = 0;
const int16_t FLAG_WRITE = 1;

// direction 0 reads the flag into *value, any other value writes *value into
// it. FLAGS_ALL clears every flag whatever the direction; a code without a
// flag does nothing. value is not touched in either case.
void product_flag(int16_t direction, ProductCode code, int32_t *value);
