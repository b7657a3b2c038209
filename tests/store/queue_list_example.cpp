/*
 * Gives the tests one example configuration in two forms, a fixture file on disk and a function
 * from product and slot to node. Tests store or read one form and compare it with the other, so
 * both must be changed together.
 */
#include "tests/store/queue_list_example.h"

#include <cstdio>
#include <cstring>

std::string example_queue_list_path()
{
    return QUEUE_LIST_FIXTURES "example_queue.lst";
}

std::string example_queue_list_lf()
{
    std::string bytes;
    FILE *f = fopen(example_queue_list_path().c_str(), "rb");
    if (f == nullptr)
        return "<missing fixture>";
    int c;
    while ((c = fgetc(f)) != EOF) {
        if (c != '\r')
            bytes += static_cast<char>(c);
    }
    fclose(f);
    return bytes;
}

const char *example_node(ProductCode code, int slot)
{
    switch (code) {
    case PRODUCT_CLASH:
        return "serverA";
    case PRODUCT_DESIGN:
        return slot == 0 ? "" : slot == 1 ? "serverA" : "serverB";
    case PRODUCT_DRAW:
        return slot == 2 ? "" : "serverB";
    default:
        return "";
    }
}

void store_example_nodes()
{
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    for (const ProductEntry &p : ProductCatalogue) {
        NodeSlots nodes = {};
        int32_t overwrite[MAX_QUEUE_SLOTS] = {};
        // The overwrite flags are loaded along with the nodes so that the store below puts them
        // back unchanged.
        transfer_queue_config(CONFIG_LOAD, p.code, nodes, overwrite);
        for (int k = 0; k < p.entry_count; k++)
            snprintf(nodes[k], NODE_NAME_SIZE, "%s", example_node(p.code, k));
        transfer_queue_config(CONFIG_STORE, p.code, nodes, overwrite);
    }
}
