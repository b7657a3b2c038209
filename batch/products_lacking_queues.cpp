/*
 * Combines two registry questions, installed and all queue keys present, into a 0-or-1 answer per
 * catalogue index. One set of answers can wait in file-level storage between a keep and the take
 * that uses it up.
 */
#include "batch/products_lacking_queues.h"

#include <cstring>

#include "batch/queue_discovery.h"
#include "products/product_installed.h"

namespace {

int kept_lacking[PRODUCT_COUNT];
bool lacking_kept = false;

}  // namespace

int product_lacks_queues(int product)
{
    if (product < 0 || product >= PRODUCT_COUNT)
        return 0;
    ProductCode code = ProductCatalogue[product].code;
    return product_installed(code) != 0 && product_has_all_queues(code) == 0;
}

int products_lacking_queues(int lacking[PRODUCT_COUNT])
{
    int count = 0;
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        lacking[i] = product_lacks_queues(i);
        count += lacking[i];
    }
    return count;
}

void keep_products_lacking_queues(const int lacking[PRODUCT_COUNT])
{
    // The size is taken from the static array, because an array parameter is a pointer and its
    // sizeof would not cover the list.
    memcpy(kept_lacking, lacking, sizeof kept_lacking);
    lacking_kept = true;
}

int take_kept_products_lacking_queues(int lacking[PRODUCT_COUNT])
{
    if (!lacking_kept)
        return 0;
    memcpy(lacking, kept_lacking, sizeof kept_lacking);
    lacking_kept = false;
    return 1;
}
