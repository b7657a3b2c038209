#include "batch/products_lacking_queues.h"

#include "batch/queue_discovery.h"
#include "products/product_installed.h"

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
