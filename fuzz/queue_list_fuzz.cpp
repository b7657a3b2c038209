// Feeds any bytes (Ctrl-Z, NUL, lone carriage returns and byte-order marks
// included) to the queue.lst reader, whole and in blocks, which must give
// the same nodes; then checks the round trip: the
// content written from a state reads back to the nodes the writer promises.
// Two states are tried per input: the one the reader made of the bytes, and
// one built directly from the bytes with nodes that differ in case and
// emptiness, which drives the writer's queues-differ rule.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "store/config_state.h"
#include "store/queue_list_bytes.h"
#include "store/queue_list_content.h"

namespace {

struct Saved {
    NodeSlots nodes[PRODUCT_COUNT];
};

// The reader's binary path: the bytes as the file holds them, cut into
// lines as the entry point cuts them.
void read_bytes(const uint8_t *data, size_t size)
{
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    read_queue_list_bytes(reinterpret_cast<const char *>(data), size);
}

void save_state(Saved *saved)
{
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        int32_t overwrite[MAX_QUEUE_SLOTS];
        memset(saved->nodes[i], 0, sizeof saved->nodes[i]);
        transfer_queue_config(CONFIG_LOAD, ProductCatalogue[i].code, saved->nodes[i], overwrite);
    }
}

bool same_state(const Saved &a, const Saved &b)
{
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        for (int k = 0; k < MAX_QUEUE_SLOTS; k++) {
            if (strcmp(a.nodes[i][k], b.nodes[i][k]) != 0)
                return false;
        }
    }
    return true;
}

// The file comes from the disk in blocks of any size, so a byte-order mark,
// a CR LF or a piece may be split between two: fed in blocks of 1 to 8
// bytes (the size from the first byte), the bytes give what they give whole.
void check_blocks(const uint8_t *data, size_t size)
{
    Saved whole;
    save_state(&whole);
    size_t block = size > 0 ? 1 + data[0] % 8 : 1;
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    QueueListSplitter splitter;
    begin_queue_list_bytes(&splitter);
    for (size_t i = 0; i < size; i += block) {
        size_t n = size - i < block ? size - i : block;
        feed_queue_list_bytes(&splitter, reinterpret_cast<const char *>(data) + i, n);
    }
    finish_queue_list_bytes(&splitter);
    Saved blocks;
    save_state(&blocks);
    if (!same_state(whole, blocks))
        abort();
}

// The content with CR LF line ends, as the product's text-mode save puts
// it on disk.
size_t with_crlf(const char *content, size_t length, char *out)
{
    size_t n = 0;
    for (size_t i = 0; i < length; i++) {
        if (content[i] == '\n')
            out[n++] = '\r';
        out[n++] = content[i];
    }
    return n;
}

// Reading the writer's content, with either line end, gives every slot its
// node, except that when no queue line is written every queue slot gets the
// product's node.
void check_round_trip()
{
    Saved before;
    save_state(&before);
    char content[QUEUE_LIST_CONTENT_SIZE];
    int length = format_queue_list(content, sizeof content);
    if (length < 0)
        abort();
    static char on_disk[2 * QUEUE_LIST_CONTENT_SIZE];
    size_t disk_length = with_crlf(content, static_cast<size_t>(length), on_disk);
    for (int form = 0; form < 2; form++) {
        if (form == 0)
            read_bytes(reinterpret_cast<const uint8_t *>(content), static_cast<size_t>(length));
        else
            read_bytes(reinterpret_cast<const uint8_t *>(on_disk), disk_length);
        Saved after;
        save_state(&after);
        for (int i = 0; i < PRODUCT_COUNT; i++) {
            const NodeSlots &b = before.nodes[i];
            int count = ProductCatalogue[i].entry_count;
            bool differ = false;
            for (int j = 0; j + 1 < count; j++)
                differ = differ || (b[j + 1][0] != '\0' && strcmp(b[j + 1], b[j]) != 0);
            for (int k = 0; k < count; k++) {
                const char *expected = differ || k == 0 ? b[k] : b[0];
                if (strcmp(after.nodes[i][k], expected) != 0)
                    abort();
            }
        }
    }
}

// A state from the bytes: each slot one of a few nodes, empty included.
void build_state(const uint8_t *data, size_t size)
{
    static const char *const NODES[] = {"", "serverA", "SERVERA", "serverB", "\\\\srv1"};
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    size_t at = 0;
    for (const ProductEntry &p : ProductCatalogue) {
        NodeSlots nodes = {};
        int32_t overwrite[MAX_QUEUE_SLOTS] = {};
        for (int k = 0; k < p.entry_count; k++) {
            uint8_t pick = at < size ? data[at++] : 0;
            snprintf(nodes[k], NODE_NAME_SIZE, "%s", NODES[pick % 5]);
        }
        transfer_queue_config(CONFIG_STORE, p.code, nodes, overwrite);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    read_bytes(data, size);
    check_blocks(data, size);
    check_round_trip();
    build_state(data, size);
    check_round_trip();
    return 0;
}
