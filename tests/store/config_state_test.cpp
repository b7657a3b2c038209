/*
 * Exercises two stores that outlive a call, the queue configuration and the machine snapshot,
 * along with small helpers on caller-owned node and flag arrays. A transfer call copies one
 * product's slots into or out of a store, while PRODUCT_ALL with null arrays resets that store.
 * Because the state carries over from test to test, the fixture resets both stores first. The
 * tests fill the caller's arrays with marker values beforehand, so that a slot the transfer should
 * have left alone shows up if it was written. The helper tests use no store.
 */
#include "store/config_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "common/text_copy.h"

namespace {

const char SENTINEL[] = "keep";

// Stands for the arrays a caller passes in, filled with values that a reset does not produce:
// "keep" is not an empty node, and 7 is neither 0 nor 1. A slot still holding them after a load
// was not written.
struct CallerArrays {
    NodeSlots nodes;
    int32_t overwrite[MAX_QUEUE_SLOTS];
    int32_t exists[MAX_QUEUE_SLOTS];

    CallerArrays()
    {
        for (int k = 0; k < MAX_QUEUE_SLOTS; k++) {
            snprintf(nodes[k], NODE_NAME_SIZE, "%s", SENTINEL);
            overwrite[k] = 7;
            exists[k] = 7;
        }
    }
};

// Both stores are reset before each test, since a product stored by an earlier one would otherwise
// still be there.
class ConfigState : public ::testing::Test {
protected:
    void SetUp() override
    {
        transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
        transfer_machine_snapshot(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr, nullptr);
    }
};

}  // namespace

// A load touches just the slots the product has. A reset slot holds an empty node, overwrite 1
// and, in the snapshot, exists 0; slots past entry_count keep the caller's markers.
TEST_F(ConfigState, ResetGivesEmptyNodesAndOverwriteOneOnTheProductsSlotsOnly)
{
    for (const ProductEntry &p : ProductCatalogue) {
        SCOPED_TRACE(p.display_name);
        CallerArrays a;
        transfer_queue_config(CONFIG_LOAD, p.code, a.nodes, a.overwrite);
        CallerArrays m;
        transfer_machine_snapshot(CONFIG_LOAD, p.code, m.nodes, m.overwrite, m.exists);
        for (int k = 0; k < MAX_QUEUE_SLOTS; k++) {
            bool inside = k < p.entry_count;
            EXPECT_STREQ(a.nodes[k], inside ? "" : SENTINEL) << k;
            EXPECT_EQ(a.overwrite[k], inside ? 1 : 7) << k;
            EXPECT_STREQ(m.nodes[k], inside ? "" : SENTINEL) << k;
            EXPECT_EQ(m.overwrite[k], inside ? 1 : 7) << k;
            EXPECT_EQ(m.exists[k], inside ? 0 : 7) << k;
        }
    }
}

TEST_F(ConfigState, StoreThenLoadCopiesEachSlotAndFlagOnItsOwn)
{
    // The flags alternate 1, 0, 1 so that a load giving all slots one shared flag would fail.
    CallerArrays in;
    snprintf(in.nodes[0], NODE_NAME_SIZE, "%s", "all");
    snprintf(in.nodes[1], NODE_NAME_SIZE, "%s", "isoplot");
    // Nineteen characters and a terminator, the longest name that set_node_slot accepts below; it
    // must come back uncut.
    snprintf(in.nodes[2], NODE_NAME_SIZE, "%s", "nineteen-characters");
    in.overwrite[0] = 1;
    in.overwrite[1] = 0;
    in.overwrite[2] = 1;
    in.overwrite[3] = 0;  // beyond ZY_Iso's three slots: never stored
    transfer_queue_config(CONFIG_STORE, PRODUCT_ISO, in.nodes, in.overwrite);

    CallerArrays out;
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ISO, out.nodes, out.overwrite);
    EXPECT_STREQ(out.nodes[0], "all");
    EXPECT_STREQ(out.nodes[1], "isoplot");
    EXPECT_STREQ(out.nodes[2], "nineteen-characters");
    EXPECT_STREQ(out.nodes[3], SENTINEL);
    EXPECT_EQ(out.overwrite[0], 1);
    EXPECT_EQ(out.overwrite[1], 0);
    EXPECT_EQ(out.overwrite[2], 1);
    // The 0 placed in slot 3 was not stored, and the load did not write there either, so the new
    // array still has its 7.
    EXPECT_EQ(out.overwrite[3], 7);

    // Other products are untouched.
    CallerArrays other;
    transfer_queue_config(CONFIG_LOAD, PRODUCT_EQP, other.nodes, other.overwrite);
    EXPECT_STREQ(other.nodes[1], "");
}

TEST_F(ConfigState, MachineSnapshotKeepsTheDrawLabelNodeInSlotFour)
{
    CallerArrays in;
    // Clears the nodes of the five slots that ZY_Draw uses, so slot 4 is the only one with text
    // when it is stored.
    for (int k = 0; k < 5; k++) {
        in.nodes[k][0] = '\0';
        in.exists[k] = 1;
        in.overwrite[k] = 1;
    }
    snprintf(in.nodes[4], NODE_NAME_SIZE, "%s", "\\\\serverC");
    transfer_machine_snapshot(CONFIG_STORE, PRODUCT_DRAW, in.nodes, in.overwrite, in.exists);

    CallerArrays out;
    transfer_machine_snapshot(CONFIG_LOAD, PRODUCT_DRAW, out.nodes, out.overwrite, out.exists);
    EXPECT_STREQ(out.nodes[4], "\\\\serverC");
    EXPECT_EQ(out.exists[4], 1);
    // Index 5 lies past the product's last slot, so the marker survives.
    EXPECT_STREQ(out.nodes[5], SENTINEL);
    // queue_config is a separate store.
    CallerArrays config;
    transfer_queue_config(CONFIG_LOAD, PRODUCT_DRAW, config.nodes, config.overwrite);
    EXPECT_STREQ(config.nodes[4], "");
}

// An unknown code still gives a defined result on loading: slot 0 becomes an empty node with flags
// 0, unlike the overwrite 1 of a reset product, and the later slots are left alone. Storing under
// such a code changes no product's queue configuration.
TEST_F(ConfigState, CodesThatNameNoProduct)
{
    for (ProductCode code : {7, 13, 16, 18, 100, -5}) {
        SCOPED_TRACE(code);
        CallerArrays a;
        transfer_queue_config(CONFIG_LOAD, code, a.nodes, a.overwrite);
        EXPECT_STREQ(a.nodes[0], "");
        EXPECT_EQ(a.overwrite[0], 0);
        for (int k = 1; k < MAX_QUEUE_SLOTS; k++) {
            EXPECT_STREQ(a.nodes[k], SENTINEL);
            EXPECT_EQ(a.overwrite[k], 7);
        }
        CallerArrays m;
        transfer_machine_snapshot(CONFIG_LOAD, code, m.nodes, m.overwrite, m.exists);
        EXPECT_STREQ(m.nodes[0], "");
        EXPECT_EQ(m.overwrite[0], 0);
        EXPECT_EQ(m.exists[0], 0);
        EXPECT_EQ(m.exists[1], 7);

        // These arrays carry "keep" in each node, so a store that landed on some product by
        // mistake would show in the loop below.
        CallerArrays s;
        transfer_queue_config(CONFIG_STORE, code, s.nodes, s.overwrite);
        transfer_machine_snapshot(CONFIG_STORE, code, s.nodes, s.overwrite, s.exists);
    }
    for (const ProductEntry &p : ProductCatalogue) {
        CallerArrays a;
        transfer_queue_config(CONFIG_LOAD, p.code, a.nodes, a.overwrite);
        EXPECT_STREQ(a.nodes[1], "") << p.display_name;
    }
}

// Puts the same data in both stores and then resets them one at a time, checking after each reset
// that the other store still has its copy.
TEST_F(ConfigState, EachResetLeavesTheOtherStoreAsItWas)
{
    CallerArrays in;
    copy_text(in.nodes[2], NODE_NAME_SIZE, "SRV1");
    in.exists[2] = 1;
    transfer_queue_config(CONFIG_STORE, PRODUCT_CLASH, in.nodes, in.overwrite);
    transfer_machine_snapshot(CONFIG_STORE, PRODUCT_CLASH, in.nodes, in.overwrite, in.exists);

    // PRODUCT_ALL resets the store whichever direction is given; the fixture does it with
    // CONFIG_LOAD.
    transfer_machine_snapshot(CONFIG_STORE, PRODUCT_ALL, nullptr, nullptr, nullptr);
    CallerArrays out;
    transfer_queue_config(CONFIG_LOAD, PRODUCT_CLASH, out.nodes, out.overwrite);
    EXPECT_STREQ(out.nodes[2], "SRV1");
    transfer_machine_snapshot(CONFIG_LOAD, PRODUCT_CLASH, out.nodes, out.overwrite, out.exists);
    EXPECT_STREQ(out.nodes[2], "");
    EXPECT_EQ(out.exists[2], 0);
    // The stored flag was the marker 7, so a 1 here comes from the reset.
    EXPECT_EQ(out.overwrite[2], 1);

    // The snapshot was emptied by the reset above and has to be filled again before the opposite
    // direction can be tested.
    transfer_machine_snapshot(CONFIG_STORE, PRODUCT_CLASH, in.nodes, in.overwrite, in.exists);
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    transfer_machine_snapshot(CONFIG_LOAD, PRODUCT_CLASH, out.nodes, out.overwrite, out.exists);
    EXPECT_STREQ(out.nodes[2], "SRV1");
    EXPECT_EQ(out.exists[2], 1);
    transfer_queue_config(CONFIG_LOAD, PRODUCT_CLASH, out.nodes, out.overwrite);
    EXPECT_STREQ(out.nodes[2], "");
}

// Slot 0 is an output: its old text is ignored, the slots from 1 to count - 1 are compared, and
// slot 0 then receives the shared text or becomes empty.
TEST(CommonNode, SharedNodeOnlyWhenEveryQueueSlotHoldsTheSameText)
{
    struct Case {
        int count;
        const char *slots[MAX_QUEUE_SLOTS];
        int expected;
        const char *slot0;
    };
    // An empty slot 0 has two meanings that only the return value separates: with 1 the queues are
    // all local, with 0 they differ. So "", "", "", "" gives 1 while "A", "B", "B" gives 0, both
    // leaving "".
    const Case cases[] = {
        {2, {"old", "A"}, 1, "A"},                 // one queue
        {2, {"old", ""}, 1, ""},                   // one local queue
        {4, {"old", "A", "A", "A"}, 1, "A"},       // all the same
        {4, {"old", "A", "B", "B"}, 0, ""},        // ZYreport elsewhere
        {4, {"old", "srv", "SRV", "srv"}, 0, ""},  // letter case counts
        {5, {"old", "", "", "", ""}, 1, ""},       // all local
        {5, {"old", "A", "A", "A", "B"}, 0, ""},   // last one differs
    };
    for (const Case &c : cases) {
        NodeSlots nodes = {};
        for (int k = 0; k < c.count; k++)
            snprintf(nodes[k], NODE_NAME_SIZE, "%s", c.slots[k]);
        EXPECT_EQ(common_node(nodes, c.count), c.expected) << c.slots[1] << " count " << c.count;
        EXPECT_STREQ(nodes[0], c.slot0);
    }
}

// Flags are read from slot 1 up to count - 1, and the answer is both returned and written over
// slot 0.
TEST(AnyQueueFlag, SlotZeroTellsWhetherAnyQueueFlagIsSet)
{
    struct Case {
        int count;
        int32_t flags[MAX_QUEUE_SLOTS];
        int expected;
    };
    // {1, 0} gives 0 because the incoming slot 0 does not count, and the last case gives 0 because
    // its set flag at index 3 lies outside a count of 3.
    const Case cases[] = {
        {2, {0, 1}, 1},
        {2, {1, 0}, 0},
        {4, {0, 1, 0, 0}, 1},
        {4, {1, 0, 0, 0}, 0},
        {9, {0, 0, 0, 0, 0, 0, 0, 0, 1}, 1},
        {3, {0, 0, 0, 1}, 0},
    };
    for (const Case &c : cases) {
        // Slot 0 gets overwritten and the cases are const, so the call works on a copy.
        int32_t flags[MAX_QUEUE_SLOTS];
        memcpy(flags, c.flags, sizeof flags);
        EXPECT_EQ(any_queue_flag(flags, c.count), c.expected);
        EXPECT_EQ(flags[0], c.expected);
    }
}

// A name that is too long is refused, not shortened, as a cut node name could mean another
// machine. The slot is emptied, so the earlier text does not remain.
TEST(SetNodeSlot, RefusesTextsThatDoNotFit)
{
    char slot[NODE_NAME_SIZE];
    EXPECT_EQ(set_node_slot(slot, "nineteen-characters"), 1);
    EXPECT_STREQ(slot, "nineteen-characters");
    EXPECT_EQ(set_node_slot(slot, "twenty-characters-xx"), 0);
    EXPECT_STREQ(slot, "");
}
