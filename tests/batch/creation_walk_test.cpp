// The walk of the creation pass: which appearance of a shared queue does its
// work, and the work list the dialog's choice makes.
#include "batch/creation_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/product_flags.h"
#include "store/config_state.h"
#include "tests/batch/queue_slot.h"
#include "tests/support/scratch_registry.h"

namespace {

typedef std::vector<std::string> Names;

// The products of the codes, by product index.
struct TakingPart {
    int by_index[PRODUCT_COUNT];
};

TakingPart taking_part(std::initializer_list<ProductCode> codes)
{
    TakingPart part = {};
    for (ProductCode code : codes)
        part.by_index[product_index(code)] = 1;
    return part;
}

// "<product> <queue>" of an appearance.
std::string appearance_name(const QueueAppearance &appearance)
{
    const ProductEntry &entry = ProductCatalogue[appearance.index];
    return std::string(entry.display_name) + " " + entry.queue_names[appearance.slot];
}

}  // namespace

TEST(CreationWalk, ASharedQueueFallsToTheFirstProductOfTheWalkTakingPart)
{
    const struct {
        std::initializer_list<ProductCode> part;
        const char *queue;
        const char *first;  // "" when none of them has it
    } cases[] = {
        {{PRODUCT_REPORT, PRODUCT_PROJEC, PRODUCT_CLASH}, "ZYreport", "ZY_Clash ZYreport"},
        {{PRODUCT_REPORT, PRODUCT_PROJEC}, "ZYreport", "ZY_Projec ZYreport"},
        {{PRODUCT_REPORT}, "ZYreport", "ZY_Report ZYreport"},
        {{PRODUCT_ZYN2D, PRODUCT_PROJEC}, "ZYarchival", "ZY_Projec ZYarchival"},
        {{PRODUCT_ZYN2D}, "ZYarchival", "ZYN2D ZYarchival"},
        {{PRODUCT_SHELL, PRODUCT_ZYN2D}, "ZYreport", ""},
        {{}, "ZYplot_model", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.queue) + " -> " + c.first);
        TakingPart part = taking_part(c.part);
        QueueAppearance first = {-1, -1};
        bool found = first_appearance(part.by_index, c.queue, &first);
        EXPECT_EQ(found, c.first[0] != '\0');
        if (found) {
            EXPECT_EQ(appearance_name(first), c.first);
        }
    }
}

TEST(CreationWalk, EveryQueueOnceAtItsFirstAppearanceInTheWalksOrder)
{
    const struct {
        std::initializer_list<ProductCode> part;
        Names appearances;
    } cases[] = {
        {{PRODUCT_ZYN2D, PRODUCT_REPORT, PRODUCT_PROJEC},
         {"ZY_Projec ZYcreate_model", "ZY_Projec ZYcopy_model", "ZY_Projec ZYprojec_report",
          "ZY_Projec ZYdelete_model", "ZY_Projec ZYarchival", "ZY_Projec ZYproject_data",
          "ZY_Projec ZYreport", "ZY_Projec ZY_TLprop", "ZYN2D ZYN2DQUEUE"}},
        {{PRODUCT_REPORT, PRODUCT_CLASH, PRODUCT_SHELL},
         {"ZY_Shell ZYplot_model", "ZY_Clash ZYreport", "ZY_Clash ZYclash_server",
          "ZY_Clash ZYclash_checker"}},
        {{PRODUCT_ZYN2D}, {"ZYN2D ZYN2DQUEUE", "ZYN2D ZYarchival"}},
        {{}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.appearances.empty() ? "none" : c.appearances[0]);
        TakingPart part = taking_part(c.part);
        QueueAppearance appearances[WALK_APPEARANCE_COUNT];
        int count = first_appearances(part.by_index, appearances);
        Names got;
        for (int i = 0; i < count; i++)
            got.push_back(appearance_name(appearances[i]));
        EXPECT_EQ(got, c.appearances);
    }

    // With every product, each of the suite's 28 queues once.
    TakingPart all = {};
    for (int &one : all.by_index)
        one = 1;
    QueueAppearance appearances[WALK_APPEARANCE_COUNT];
    ASSERT_EQ(first_appearances(all.by_index, appearances), 28);
    EXPECT_EQ(appearance_name(appearances[0]), "ZY_Shell ZYplot_model");
    EXPECT_EQ(appearance_name(appearances[27]), "ZYN2D ZYN2DQUEUE");
}

class SelectionWorkList : public ScratchRegistryTest {
protected:
    void SetUp() override
    {
        ScratchRegistryTest::SetUp();
        product_flag(FLAG_WRITE, FLAGS_ALL, nullptr);
        transfer_queue_config(CONFIG_STORE, PRODUCT_ALL, nullptr, nullptr);
    }
    void TearDown() override
    {
        product_flag(FLAG_WRITE, FLAGS_ALL, nullptr);
        ScratchRegistryTest::TearDown();
    }
    static void select(ProductCode code, int32_t flag)
    {
        product_flag(FLAG_WRITE, code, &flag);
    }
};

// Every appearance of a queue under a product both selected and installed,
// in the walk's order and with its own slot; only an overwrite flag of 1
// asks for a replacement.
TEST_F(SelectionWorkList, IsEveryAppearanceOfTheSelectedInstalledProducts)
{
    select(PRODUCT_SHELL, 1);                              // not installed
    create_key(product_entry(PRODUCT_DATA)->product_key);  // not selected
    select(PRODUCT_DATA, 0);
    create_key(product_entry(PRODUCT_EQP)->product_key);
    select(PRODUCT_EQP, 2);  // only 1 selects
    int32_t quiet = 1;
    product_flag(FLAG_WRITE, PRODUCT_NONE, &quiet);
    for (ProductCode code : {PRODUCT_REPORT, PRODUCT_CLASH}) {
        create_key(product_entry(code)->product_key);
        select(code, 1);
    }
    configure_queue_slot(PRODUCT_CLASH, 1, "SRV1", 0);
    configure_queue_slot(PRODUCT_CLASH, 2, "", -1);
    configure_queue_slot(PRODUCT_CLASH, 3, "SRV3", 1);
    configure_queue_slot(PRODUCT_REPORT, 1, "", 1);

    static WorkList list;
    list.count = 5;  // whatever was there is replaced
    selection_work_list(&list);

    const struct {
        ProductCode product;
        const char *queue;
        const char *node;
        RequestAction action;
    } expected[] = {
        {PRODUCT_CLASH, "ZYreport", "SRV1", REQUEST_CREATE},
        {PRODUCT_CLASH, "ZYclash_server", "", REQUEST_CREATE},
        {PRODUCT_CLASH, "ZYclash_checker", "SRV3", REQUEST_REPLACE},
        {PRODUCT_REPORT, "ZYreport", "", REQUEST_REPLACE},
    };
    ASSERT_EQ(list.count, 4);
    for (int i = 0; i < list.count; i++) {
        SCOPED_TRACE(i);
        const QueueRequest &request = list.requests[i];
        EXPECT_EQ(request.product, expected[i].product);
        EXPECT_STREQ(request.queue, expected[i].queue);
        EXPECT_STREQ(request.node, expected[i].node);
        EXPECT_EQ(request.action, expected[i].action);
        EXPECT_EQ(request.reason, LEAVE_NO_REASON);
    }

    // Nothing selected: nothing to do.
    product_flag(FLAG_WRITE, FLAGS_ALL, nullptr);
    selection_work_list(&list);
    EXPECT_EQ(list.count, 0);
}
