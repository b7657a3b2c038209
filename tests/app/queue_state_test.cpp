// Whether a queue is as queue.lst asks: one queue against its node, and a
// workstation whose products share queues.
#include "app/queue_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Builds what a look at a queue gives, for use inside the tables. With exists 0 the other fields
// are passed as 0 and empty; with known 0 the queue is there but its destination could not be had.
QueueSeen seen_queue(int exists, int known, int batch, const char *node)
{
    QueueSeen seen = {};
    seen.exists = exists;
    seen.known = known;
    seen.batch = batch;
    snprintf(seen.node, sizeof seen.node, "%s", node);
    return seen;
}

// The slot of the queue in the product's catalogue entry.
int slot_of(ProductCode code, const char *queue)
{
    const ProductEntry &entry = ProductCatalogue[product_index(code)];
    // Queues are searched from slot 1 on, so a result of 0 can only mean that the name was not
    // found.
    for (int k = 1; k < entry.entry_count; k++) {
        if (strcmp(entry.queue_names[k], queue) == 0)
            return k;
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with slot
    // 0.
    ADD_FAILURE() << queue << " is no queue of " << entry.display_name;
    return 0;
}

// A workstation where every product's queues are seen as this one queue is.
struct Workstation {
    // The input of judge_queues is set up in products; states holds its answers under the same
    // product index and slot.
    ProductQueues products[PRODUCT_COUNT];
    QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS];

    void install(ProductCode code)
    {
        products[product_index(code)].installed = 1;
    }
    void want(ProductCode code, const char *queue, const char *node)
    {
        snprintf(products[product_index(code)].wanted[slot_of(code, queue)], NODE_NAME_SIZE, "%s",
                 node);
    }
    // The queue as the workstation has it, under every product that has it.
    void has(const char *queue, const QueueSeen &seen)
    {
        // Products that are not installed get the queue too, so a "-" for them cannot come from a
        // queue that was not seen.
        for (int i = 0; i < PRODUCT_COUNT; i++) {
            const ProductEntry &entry = ProductCatalogue[i];
            for (int k = 1; k < entry.entry_count; k++) {
                if (strcmp(entry.queue_names[k], queue) == 0)
                    products[i].seen[k] = seen;
            }
        }
    }
    std::string state(ProductCode code, const char *queue)
    {
        return queue_state_word(states[product_index(code)][slot_of(code, queue)]);
    }
};

}  // namespace

TEST(QueueState, OneQueueAgainstTheNodeQueueListGivesIt)
{
    // The rows show which question is settled first. A queue without a key is missing even when
    // the nodes are not known. The last row is the first "ok" row with nodes_known 0 in place of
    // 1, and that alone turns it into "unknown".
    const struct {
        const char *what;
        QueueSeen seen;
        const char *wanted;
        int nodes_known;
        const char *state;
    } cases[] = {
        {"no queue key", seen_queue(0, 0, 0, ""), "SRV1", 1, "missing"},
        {"no queue key, nodes not known", seen_queue(0, 0, 0, ""), "", 0, "missing"},
        {"local, asked local", seen_queue(1, 1, 1, ""), "", 1, "ok"},
        {"local, asked a pipe", seen_queue(1, 1, 1, ""), "SRV1", 1, "differs"},
        {"pipe, asked local", seen_queue(1, 1, 0, "SRV1"), "", 1, "differs"},
        {"queue@NODE form", seen_queue(1, 1, 0, "SRV1"), "SRV1", 1, "ok"},
        {"\\\\NODE\\queue form", seen_queue(1, 1, 0, "\\\\SRV1"), "SRV1", 1, "ok"},
        {"node in another case", seen_queue(1, 1, 0, "\\\\srv1"), "Srv1", 1, "ok"},
        {"another node", seen_queue(1, 1, 0, "\\\\SRV1"), "SRV2", 1, "differs"},
        {"a node that begins the same", seen_queue(1, 1, 0, "SRV10"), "SRV1", 1, "differs"},
        {"destination not had", seen_queue(1, 0, 0, ""), "SRV1", 1, "unknown"},
        {"queue.lst's nodes not had", seen_queue(1, 1, 1, ""), "", 0, "unknown"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(queue_state_word(queue_state(c.seen, c.wanted, c.nodes_known)), c.state);
    }
}

TEST(QueueState, ASharedQueueIsJudgedOnceAgainstTheFirstInstalledProductOfTheCreationPass)
{
    // Being static, the station outlives one run of the test, so it is assigned an empty one
    // before it is filled.
    static Workstation station;
    station = Workstation{};
    station.install(PRODUCT_CLASH);
    station.install(PRODUCT_PROJEC);
    station.install(PRODUCT_ZYN2D);
    // ZYreport: ZY_Clash comes before ZY_Projec; ZY_Report is not installed.
    station.want(PRODUCT_CLASH, "ZYreport", "SRV1");
    // ZY_Projec asks for another node than the SRV1 the queue has, so its "ok" below can only come
    // from ZY_Clash's node.
    station.want(PRODUCT_PROJEC, "ZYreport", "SRV2");
    station.want(PRODUCT_REPORT, "ZYreport", "SRV3");
    station.has("ZYreport", seen_queue(1, 1, 0, "SRV1"));
    // ZYarchival: ZY_Projec comes before ZYN2D, which asks for the node it has.
    station.want(PRODUCT_PROJEC, "ZYarchival", "ARCH1");
    // Judged by its own node ZYN2D would be "ok"; the "differs" below shows that ZY_Projec's ARCH1
    // decides for both.
    station.want(PRODUCT_ZYN2D, "ZYarchival", "ARCH2");
    station.has("ZYarchival", seen_queue(1, 1, 0, "\\\\ARCH2"));
    station.has("ZYcopy_model", seen_queue(0, 0, 0, ""));
    judge_queues(station.products, 1, station.states);

    EXPECT_EQ(station.state(PRODUCT_CLASH, "ZYreport"), "ok");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYreport"), "ok");
    // ZY_Report has a node and a seen queue, yet gets no verdict because it is not installed.
    EXPECT_EQ(station.state(PRODUCT_REPORT, "ZYreport"), "-");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYarchival"), "differs");
    EXPECT_EQ(station.state(PRODUCT_ZYN2D, "ZYarchival"), "differs");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYcopy_model"), "missing");
    EXPECT_EQ(station.state(PRODUCT_MODEL, "ZYmodel_builder"), "-");

    // Without ZY_Clash, ZY_Projec is the first that creates ZYreport.
    station.products[product_index(PRODUCT_CLASH)].installed = 0;
    // The second pass writes over the first one's answers: ZY_Clash goes from "ok" to "-", and
    // ZYreport is now held against SRV2 while it still points to SRV1.
    judge_queues(station.products, 1, station.states);
    EXPECT_EQ(station.state(PRODUCT_CLASH, "ZYreport"), "-");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYreport"), "differs");
}
