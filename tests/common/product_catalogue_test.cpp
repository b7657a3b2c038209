/*
 * Pins the fixed product table and the lookups built on it, so that a changed row, resource id or
 * queue position fails with the product's name beside it. A row is reached by index, and
 * product_index and product_entry must lead from its code back to that index and that object.
 * Queue names are then addressed by slot, which ties the table to SHARED_QUEUES and to queue_slot.
 * The cases write nothing, so their order does not matter.
 */
#include "common/product_catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

TEST(ProductCatalogue, ProductsByIndexWithTheirIdsCountsAndSections)
{
    struct Row {
        ProductCode code;
        const char *display_name;
        int entry_count;
        const char *product_key;
        const char *section_header;
        const char *section_word;
    };
    // The codes skip 7 and 13 to 16, so code and index part ways: code 8 sits at index 6 and code
    // 17 at index 11. The last row's header and section word cannot be built from its display
    // name, so they are columns of their own.
    const Row expected[PRODUCT_COUNT] = {
        {1, "ZY_Clash", 4, "SOFTWARE\\Quorvantis\\ZY_CLASH", "[ZY_Clash Queues]", "Clash"},
        {2, "ZY_Data", 2, "SOFTWARE\\Quorvantis\\ZY_DATA", "[ZY_Data Queues]", "Data"},
        {3, "ZY_Design", 5, "SOFTWARE\\Quorvantis\\ZY_DESIGN", "[ZY_Design Queues]", "Design"},
        {4, "ZY_Draw", 5, "SOFTWARE\\Quorvantis\\ZY_DRAW", "[ZY_Draw Queues]", "Draw"},
        {5, "ZY_Eqp", 3, "SOFTWARE\\Quorvantis\\ZY_EQP", "[ZY_Eqp Queues]", "Eqp"},
        {6, "ZY_Iso", 3, "SOFTWARE\\Quorvantis\\ZY_ISO", "[ZY_Iso Queues]", "Iso"},
        {8, "ZY_Model", 2, "SOFTWARE\\Quorvantis\\ZY_MODEL", "[ZY_Model Queues]", "Model"},
        {9, "ZY_Projec", 9, "SOFTWARE\\Quorvantis\\ZY_PROJEC", "[ZY_Projec Queues]", "Projec"},
        {10, "ZY_Report", 2, "SOFTWARE\\Quorvantis\\ZY_REPORT", "[ZY_Report Queues]", "Report"},
        {11, "ZY_Review", 3, "SOFTWARE\\Quorvantis\\ZY_REVIEW", "[ZY_Review Queues]", "Review"},
        {12, "ZY_Shell", 2, "SOFTWARE\\Quorvantis\\ZY_SHELL", "[ZY_Shell Queues]", "Shell"},
        {17, "ZYN2D", 3, "SOFTWARE\\Quorvantis\\ZYN2D", "[ZY_2D Queues]", "2d"},
    };
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        const ProductEntry &p = ProductCatalogue[i];
        SCOPED_TRACE(expected[i].display_name);
        EXPECT_EQ(p.code, expected[i].code);
        EXPECT_STREQ(p.display_name, expected[i].display_name);
        // Both id ranges follow catalogue order without gaps: index 11 has radio id 1011 and mark
        // id 1032. Moving a row therefore means renumbering the controls.
        EXPECT_EQ(p.radio_id, 1000 + i);
        EXPECT_EQ(p.check_mark_id, 1021 + i);
        EXPECT_EQ(p.entry_count, expected[i].entry_count);
        EXPECT_STREQ(p.product_key, expected[i].product_key);
        EXPECT_STREQ(p.section_header, expected[i].section_header);
        EXPECT_STREQ(p.section_word, expected[i].section_word);
        EXPECT_EQ(product_index(p.code), i);
        // Compares addresses: the lookup must hand out the catalogue's own row, not a copy.
        EXPECT_EQ(product_entry(p.code), &p);
    }
}

TEST(ProductCatalogue, QueueNamesBySlotWithAllFirst)
{
    const ProductEntry *iso = product_entry(PRODUCT_ISO);
    ASSERT_NE(iso, nullptr);
    EXPECT_STREQ(iso->queue_names[0], "ALL");
    EXPECT_STREQ(iso->queue_names[1], "ZYisoplot");
    EXPECT_STREQ(iso->queue_names[2], "ZYisocreate");

    const ProductEntry *projec = product_entry(PRODUCT_PROJEC);
    ASSERT_NE(projec, nullptr);
    // This product fills its array, slots 0 to 8, so one more queue here needs a larger
    // MAX_QUEUE_SLOTS.
    EXPECT_EQ(projec->entry_count, MAX_QUEUE_SLOTS);
    EXPECT_STREQ(projec->queue_names[5], "ZYarchival");
    EXPECT_STREQ(projec->queue_names[7], "ZYreport");
    EXPECT_STREQ(projec->queue_names[8], "ZY_TLprop");

    // Every slot below the entry count is named, none above it; 28 distinct
    // queues, the longest of 15 characters.
    std::set<std::string> distinct;
    size_t longest = 0;
    for (const ProductEntry &p : ProductCatalogue) {
        for (int k = 0; k < MAX_QUEUE_SLOTS; k++) {
            SCOPED_TRACE(std::string(p.display_name) + " slot " + std::to_string(k));
            if (k < p.entry_count) {
                ASSERT_NE(p.queue_names[k], nullptr);
                if (k > 0) {
                    distinct.insert(p.queue_names[k]);
                    longest = std::max(longest, strlen(p.queue_names[k]));
                }
            } else {
                EXPECT_EQ(p.queue_names[k], nullptr);
            }
        }
    }
    // The entry counts add up to 43. Less the 12 slots numbered 0 that is 31 names, and ZYreport
    // in three products and ZYarchival in two repeat 3 of them, which leaves 28.
    EXPECT_EQ(distinct.size(), 28u);
    EXPECT_EQ(longest, 15u);
}

TEST(ProductCatalogue, CodesWithoutAProduct)
{
    for (ProductCode code : {0, 7, 13, 16, 18, 99, 100, -1}) {
        EXPECT_EQ(product_index(code), -1) << code;
        EXPECT_EQ(product_entry(code), nullptr) << code;
    }
}

TEST(ProductCatalogue, SharedQueuesNameTheSlotsThatListThem)
{
    ASSERT_EQ(SHARED_QUEUE_COUNT, 2);
    EXPECT_STREQ(SHARED_QUEUES[0].queue_name, "ZYreport");
    EXPECT_EQ(SHARED_QUEUES[0].member_count, 3);
    EXPECT_STREQ(SHARED_QUEUES[1].queue_name, "ZYarchival");
    EXPECT_EQ(SHARED_QUEUES[1].member_count, 2);
    for (const SharedQueue &shared : SHARED_QUEUES) {
        for (int m = 0; m < shared.member_count; m++) {
            const ProductEntry *p = product_entry(shared.members[m].code);
            ASSERT_NE(p, nullptr);
            // The shared list holds slot numbers, so moving a queue within a product's row must be
            // matched there.
            EXPECT_STREQ(p->queue_names[shared.members[m].slot], shared.queue_name);
        }
    }
}

TEST(QueueSlot, PositionInTheProductsListIgnoringCase)
{
    struct Case {
        ProductCode code;
        const char *queue;
        int slot;
    };
    // A result of 0 has three meanings: the ALL entry, a queue the product does not list, and a
    // code without a product. ZY_Draw finds ZYplot at 2 but ZYplot_model at 0, so the whole name
    // has to match, not its beginning.
    const Case cases[] = {
        {PRODUCT_CLASH, "ZYreport", 1},
        {PRODUCT_CLASH, "zyCLASH_checker", 3},
        {PRODUCT_PROJEC, "ZYreport", 7},
        {PRODUCT_PROJEC, "ZY_TLprop", 8},
        {PRODUCT_ZYN2D, "ZYarchival", 2},
        {PRODUCT_REPORT, "ZYreport", 1},
        {PRODUCT_DRAW, "ZYplot", 2},
        {PRODUCT_SHELL, "ZYplot", 0},
        {PRODUCT_DRAW, "ZYplot_model", 0},
        {PRODUCT_CLASH, "ALL", 0},
        {7, "ZYreport", 0},
        {PRODUCT_NONE, "ZYreport", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.queue);
        EXPECT_EQ(queue_slot(c.code, c.queue), c.slot);
    }
}
