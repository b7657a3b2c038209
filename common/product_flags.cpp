#include "common/product_flags.h"

namespace {

const int FLAG_COUNT = PRODUCT_COUNT + 1;

int32_t flags[FLAG_COUNT];

// The twelve products by their index, quiet mode in the last place.
int flag_slot(ProductCode code)
{
    if (code == PRODUCT_NONE)
        return PRODUCT_COUNT;
    return product_index(code);
}

}  // namespace

void product_flag(int16_t direction, ProductCode code, int32_t *value)
{
    if (code == FLAGS_ALL) {
        for (int i = 0; i < FLAG_COUNT; i++)
            flags[i] = 0;
        return;
    }
    int slot = flag_slot(code);
    if (slot < 0)
        return;
    if (direction == FLAG_READ)
        *value = flags[slot];
    else
        flags[slot] = *value;
}
