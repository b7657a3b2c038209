// Formatting of queue.lst from queue_config.
#include "store/queue_list_content.h"

#include <cstdio>
#include <cstring>

#include "store/config_state.h"

const ProductCode QUEUE_LIST_SECTION_ORDER[PRODUCT_COUNT] = {
    PRODUCT_CLASH, PRODUCT_DATA,  PRODUCT_DESIGN, PRODUCT_DRAW,   PRODUCT_EQP,    PRODUCT_ISO,
    PRODUCT_ZYN2D, PRODUCT_MODEL, PRODUCT_PROJEC, PRODUCT_REPORT, PRODUCT_REVIEW, PRODUCT_SHELL,
};

namespace {

// length leaves out the terminator. Once fits is false it stays false and later puts write
// nothing, so no text follows a cut line.
struct Output {
    char *buffer;
    size_t size;
    size_t length;
    bool fits;
};

void put_header(Output *out, const char *header, bool first)
{
    if (!out->fits)
        return;
    int n = snprintf(out->buffer + out->length, out->size - out->length, "%s%s\n",
                     first ? "" : "\n", header);
    // The terminator needs room too: with 10 bytes left, 9 characters pass and 10 do not.
    if (n < 0 || static_cast<size_t>(n) >= out->size - out->length)
        out->fits = false;
    else
        out->length += static_cast<size_t>(n);
}

void put_line(Output *out, const char *key, const char *value)
{
    if (!out->fits)
        return;
    int n = snprintf(out->buffer + out->length, out->size - out->length, "%s=%s\n", key, value);
    if (n < 0 || static_cast<size_t>(n) >= out->size - out->length)
        out->fits = false;
    else
        out->length += static_cast<size_t>(n);
}

// Some queue slot holds a node that differs from the slot before it; the
// first queue slot is compared with the product's node.
bool queues_differ(const NodeSlots nodes, int queue_count)
{
    // With node a and queues a, b, b, the step j = 1 finds b after a and answers true; put_product
    // then writes the second and third queues, as each differs from a.
    for (int j = 0; j < queue_count; j++) {
        if (nodes[j + 1][0] != '\0' && strcmp(nodes[j + 1], nodes[j]) != 0)
            return true;
    }
    return false;
}

void put_product(Output *out, const ProductEntry &product, bool first)
{
    NodeSlots nodes = {};
    int32_t overwrite[MAX_QUEUE_SLOTS] = {};
    transfer_queue_config(CONFIG_LOAD, product.code, nodes, overwrite);

    put_header(out, product.section_header, first);
    // The node line must precede the queue lines, because the reader copies its value into every
    // slot of the product.
    put_line(out, "node", nodes[ALL_SLOT]);
    // entry_count includes the product's own slot, so 4 entries mean queues 1 to 3.
    int queue_count = product.entry_count - 1;
    if (!queues_differ(nodes, queue_count))
        return;
    for (int k = 1; k <= queue_count; k++) {
        if (strcmp(nodes[k], nodes[ALL_SLOT]) != 0)
            put_line(out, product.queue_names[k], nodes[k]);
    }
}

}  // namespace

int format_queue_list(char *buffer, size_t size)
{
    // A size of 0 starts as not fitting, so nothing is written and the result is -1.
    Output out = {buffer, size, 0, size > 0};
    for (int i = 0; i < PRODUCT_COUNT; i++)
        put_product(&out, *product_entry(QUEUE_LIST_SECTION_ORDER[i]), i == 0);
    if (!out.fits)
        return -1;
    return static_cast<int>(out.length);
}
