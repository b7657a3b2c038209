/*
 * Changes one slot of one product record, runs sync_shared_queues and checks which other slots
 * follow. The give helper touches only the records in memory, while expect_slot compares both the
 * record and a fresh load from the configuration, so a sync has to spread a node and also store
 * it. The tests cover two groups of linked slots: the report queue and the archival queue.
 */
#include "dialog/shared_queues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "common/text_copy.h"

namespace {

// Positions in records and in ProductCatalogue, which expect_slot indexes with the same number.
// They have to follow the catalogue's order, and are not ProductCode values.
const int CLASH = 0;
const int PROJEC = 7;
const int REPORT = 8;
const int ZYN2D = 11;

class SharedQueues : public ::testing::Test {
protected:
    void SetUp() override
    {
        transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
        memset(records, 0, sizeof records);
        // Overwrite flags that must pass through the load and store untouched.
        for (ProductCode code : {PRODUCT_CLASH, PRODUCT_PROJEC, PRODUCT_REPORT, PRODUCT_ZYN2D}) {
            NodeSlots nodes = {};
            int32_t overwrite[MAX_QUEUE_SLOTS] = {};
            // Loading first lets the store write back what was there, with only flag 1 changed to
            // 0.
            transfer_queue_config(CONFIG_LOAD, code, nodes, overwrite);
            overwrite[1] = 0;
            transfer_queue_config(CONFIG_STORE, code, nodes, overwrite);
        }
    }

    void give(int product, int slot, const char *node)
    {
        // The remote flag follows the name: "SRV1" gives 1 and "" gives 0.
        records[product].remote[slot] = node[0] != '\0';
        copy_text(records[product].node[slot], NODE_NAME_SIZE, node);
    }

    void expect_slot(int product, int slot, int32_t remote, const char *node)
    {
        SCOPED_TRACE(testing::Message() << "product " << product << " slot " << slot);
        EXPECT_EQ(records[product].remote[slot], remote);
        EXPECT_STREQ(records[product].node[slot], node);
        NodeSlots stored = {};
        int32_t overwrite[MAX_QUEUE_SLOTS] = {};
        transfer_queue_config(CONFIG_LOAD, ProductCatalogue[product].code, stored, overwrite);
        EXPECT_STREQ(stored[slot], node);
        // This looks at flag 1 whichever slot is being checked, because that is the flag SetUp
        // stored as 0.
        EXPECT_EQ(overwrite[1], 0);
    }

    ProductQueueRecord records[PRODUCT_COUNT];
};

}  // namespace

// A member slot of the report queue, or the ALL slot of ZY_Clash or
// ZY_Report, given a node.
class SharedReportQueue : public SharedQueues,
                          public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SharedReportQueue, ReachesEveryMemberFromAnyMemberOrAllSlot)
{
    const int product = GetParam().first;
    const int slot = GetParam().second;
    give(product, slot, "SRV1");
    sync_shared_queues(records, product, slot);
    expect_slot(CLASH, 1, 1, "SRV1");
    expect_slot(PROJEC, 7, 1, "SRV1");
    expect_slot(REPORT, 1, 1, "SRV1");
    // The ALL slot of REPORT has to follow even when the change began elsewhere, as with the pair
    // (CLASH, 1).
    expect_slot(REPORT, 0, 1, "SRV1");
    // The archival queue and the other slots are not touched.
    expect_slot(PROJEC, 5, 0, "");
    expect_slot(PROJEC, 0, 0, "");
    expect_slot(CLASH, 2, 0, "");
}

INSTANTIATE_TEST_SUITE_P(Triggers, SharedReportQueue,
                         testing::Values(std::make_pair(CLASH, 1), std::make_pair(PROJEC, 7),
                                         std::make_pair(REPORT, 1), std::make_pair(CLASH, 0),
                                         std::make_pair(REPORT, 0)));

TEST_F(SharedQueues, ArchivalQueueReachesAnUnselectedProduct)
{
    give(ZYN2D, 2, "ARCH");
    sync_shared_queues(records, ZYN2D, 2);
    expect_slot(PROJEC, 5, 1, "ARCH");
    expect_slot(ZYN2D, 2, 1, "ARCH");
    // The sync reaches PROJEC although it is not selected, and must not select it on the way.
    EXPECT_EQ(records[PROJEC].selected, 0);
    expect_slot(PROJEC, 7, 0, "");
    expect_slot(ZYN2D, 0, 0, "");
}

TEST_F(SharedQueues, ProjecAllSlotTriggersBothGroupsAndClearingPassesOn)
{
    give(PROJEC, 0, "SRV2");
    sync_shared_queues(records, PROJEC, 0);
    expect_slot(CLASH, 1, 1, "SRV2");
    expect_slot(REPORT, 0, 1, "SRV2");
    expect_slot(ZYN2D, 2, 1, "SRV2");
    expect_slot(PROJEC, 5, 1, "SRV2");

    // An empty name travels like a node does, but only within the report group, so ZYN2D slot 2
    // keeps "SRV2".
    give(CLASH, 0, "");
    sync_shared_queues(records, CLASH, 0);
    expect_slot(PROJEC, 7, 0, "");
    expect_slot(REPORT, 1, 0, "");
    expect_slot(REPORT, 0, 0, "");
    expect_slot(ZYN2D, 2, 1, "SRV2");
}

TEST_F(SharedQueues, SlotsOfNoSharedQueueChangeNothing)
{
    give(CLASH, 2, "SRV3");
    give(ZYN2D, 1, "SRV3");
    give(REPORT, 2, "SRV3");
    sync_shared_queues(records, CLASH, 2);
    sync_shared_queues(records, ZYN2D, 1);
    sync_shared_queues(records, 1, 0);
    // PRODUCT_COUNT and MAX_QUEUE_SLOTS are one past the last valid index, so these two calls must
    // be ignored.
    sync_shared_queues(records, PRODUCT_COUNT, 0);
    sync_shared_queues(records, CLASH, MAX_QUEUE_SLOTS);
    expect_slot(CLASH, 1, 0, "");
    expect_slot(PROJEC, 5, 0, "");
    expect_slot(PROJEC, 7, 0, "");
}
