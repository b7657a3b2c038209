// The creation pass: which products take part, and for each queue whether it
// is created, replaced or left alone.
#include "batch/creation_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/product_flags.h"
#include "app/system_calls.h"
#include "batch/jobvex_binding.h"
#include "batch/queue_key.h"
#include "batch/queue_operations.h"
#include "batch/queue_record.h"
#include "store/config_state.h"
#include "tests/batch/recording_service.h"
#include "tests/support/remote_registry_double.h"
#include "tests/support/scratch_registry.h"
#include "tests/support/scripted_user.h"

namespace {

typedef std::vector<std::string> Trace;

class CreationPass : public ScratchRegistryTest {
protected:
    void SetUp() override
    {
        ScratchRegistryTest::SetUp();
        recording_service_install();
        scripted_user_install();
        remote_registry_install({});
        pipe_denied_latch = 0;
        batch_denied_latch = 0;
        int32_t none = 0;
        product_flag(FLAG_WRITE, FLAGS_ALL, &none);
        transfer_queue_config(CONFIG_STORE, PRODUCT_ALL, nullptr, nullptr);
    }
    void TearDown() override
    {
        restore_jobvex_calls();
        restore_system_calls();
        ScratchRegistryTest::TearDown();
    }

    // Installed (its product key) and selected (its flag).
    static void take_part(ProductCode code)
    {
        create_key(product_entry(code)->product_key);
        int32_t one = 1;
        product_flag(FLAG_WRITE, code, &one);
    }
    static void configure(ProductCode code, int slot, const char *node, int32_t overwrite)
    {
        NodeSlots nodes;
        int32_t flags[MAX_QUEUE_SLOTS];
        transfer_queue_config(CONFIG_LOAD, code, nodes, flags);
        set_node_slot(nodes[slot], node);
        flags[slot] = overwrite;
        transfer_queue_config(CONFIG_STORE, code, nodes, flags);
    }
    static std::string interpreter_entry()
    {
        char dir[500];
        GetSystemDirectoryA(dir, sizeof dir);
        return std::string("cmd=") + dir + "\\cmd.exe";
    }
};

}  // namespace

TEST_F(CreationPass, NothingSelectedOrNotInstalledTouchesNothing)
{
    create_key(product_entry(PRODUCT_SHELL)->product_key);  // installed, not selected
    int32_t one = 1;
    product_flag(FLAG_WRITE, PRODUCT_CLASH, &one);  // selected, not installed
    product_flag(FLAG_WRITE, PRODUCT_NONE, &one);   // quiet mode is no product
    create_queues();
    EXPECT_TRUE(recording_service_calls().empty());
    EXPECT_TRUE(remote_registry_probes().empty());
}

TEST_F(CreationPass, AbsentQueuesAreCreatedAsTheirSlotsSay)
{
    take_part(PRODUCT_CLASH);
    configure(PRODUCT_CLASH, 2, "SRV1", 0);

    create_queues();

    EXPECT_EQ(recording_service_trace(),
              (Trace{"4 ZYreport", "22 ZYreport", "8 ZYreport", "4 ZYclash_server",
                     "22 ZYclash_server", "8 ZYclash_server", "4 ZYclash_checker",
                     "22 ZYclash_checker", "8 ZYclash_checker"}));
    std::vector<ServiceCall> made = recording_service_creations();
    EXPECT_EQ(made[0].words[1], (uint32_t)QUEUE_KIND_BATCH);
    EXPECT_EQ(made[0].entries, (Trace{interpreter_entry()}));
    EXPECT_EQ(made[0].words[3], (uint32_t)QUEUE_SETTING);
    EXPECT_EQ(made[1].words[1], (uint32_t)QUEUE_KIND_PIPE);
    EXPECT_EQ(made[1].entries, (Trace{"ZYclash_server@SRV1"}));
    EXPECT_EQ(remote_registry_probes(), (Trace{"\\\\SRV1"}));
    EXPECT_TRUE(key_exists(std::string(QUEUE_KEY_PREFIX) + "ZYclash_checker"));
}

TEST_F(CreationPass, OnlyOverwriteOneReplacesAnExistingQueue)
{
    take_part(PRODUCT_SHELL);
    for (int32_t overwrite : {0, -1, 2}) {
        SCOPED_TRACE(overwrite);
        recording_service_install();
        recording_service_know("ZYplot_model", QUEUE_KIND_PIPE, "ZYplot_model@OLD");
        configure(PRODUCT_SHELL, 1, "", overwrite);
        create_queues();
        EXPECT_TRUE(recording_service_calls().empty());
    }

    // A pipe queue becomes a batch queue, and back again.
    configure(PRODUCT_SHELL, 1, "", 1);
    recording_service_install();
    recording_service_know("ZYplot_model", QUEUE_KIND_PIPE, "ZYplot_model@OLD");
    create_queues();
    EXPECT_EQ(recording_service_trace(),
              (Trace{"23 ZYplot_model", "6 ZYplot_model", "7 ZYplot_model", "4 ZYplot_model",
                     "22 ZYplot_model", "8 ZYplot_model"}));
    EXPECT_EQ(recording_service_creations()[0].words[1], (uint32_t)QUEUE_KIND_BATCH);

    configure(PRODUCT_SHELL, 1, "NEW", 1);
    recording_service_install();
    recording_service_know("ZYplot_model", QUEUE_KIND_BATCH, interpreter_entry());
    create_queues();
    ASSERT_EQ(recording_service_creations().size(), 1u);
    EXPECT_EQ(recording_service_creations()[0].entries, (Trace{"ZYplot_model@NEW"}));
}

TEST_F(CreationPass, RefusedRemovalKeepsTheOldQueueAndTheWalkGoesOn)
{
    take_part(PRODUCT_EQP);
    recording_service_know("ZYloadeqp", QUEUE_KIND_PIPE, "ZYloadeqp@OLD");
    recording_service_answer(7, "ZYloadeqp", 2);

    create_queues();

    EXPECT_EQ(recording_service_trace(),
              (Trace{"23 ZYloadeqp", "6 ZYloadeqp", "7 ZYloadeqp", "4 ZYeqp_report",
                     "22 ZYeqp_report", "8 ZYeqp_report"}));
    EXPECT_TRUE(key_exists(std::string(QUEUE_KEY_PREFIX) + "ZYloadeqp"));
}

struct SharedCase {
    const char *name;
    int32_t projec_overwrite, report_overwrite;
    Trace removals;      // one per appearance that replaced the queue
    Trace destinations;  // of each creation of ZYreport, in order
};

class SharedQueuePass : public CreationPass, public ::testing::WithParamInterface<SharedCase> {};

// ZYreport is absent before the pass; ZY_Clash (step 2) creates it, ZY_Projec
// (step 9) and ZY_Report (step 10) find it and replace it only when their own
// overwrite flag for it is 1.
TEST_P(SharedQueuePass, IsHandledAtEachAppearanceWithThatProductsSlot)
{
    const SharedCase &c = GetParam();
    for (ProductCode code : {PRODUCT_CLASH, PRODUCT_PROJEC, PRODUCT_REPORT})
        take_part(code);
    // Every other queue of these products exists and is kept.
    for (ProductCode code : {PRODUCT_CLASH, PRODUCT_PROJEC}) {
        const ProductEntry *entry = product_entry(code);
        for (int k = 1; k < entry->entry_count; k++) {
            recording_service_know(entry->queue_names[k], QUEUE_KIND_BATCH, "cmd=x");
            configure(code, k, "", 0);
        }
    }
    recording_service_install();
    delete_key(std::string(QUEUE_KEY_PREFIX) + "ZYreport");
    configure(PRODUCT_CLASH, 1, "CLASHNODE", 0);
    configure(PRODUCT_PROJEC, 7, "PROJNODE", c.projec_overwrite);
    configure(PRODUCT_REPORT, 1, "", c.report_overwrite);

    create_queues();

    Trace removals, destinations;
    for (const ServiceCall &call : recording_service_calls()) {
        EXPECT_EQ(call.queue, "ZYreport");
        if (call.ordinal == 7)
            removals.push_back("7 " + call.queue);
        if (call.ordinal == 4)
            destinations.push_back(call.words[1] == (uint32_t)QUEUE_KIND_BATCH ? "batch"
                                                                               : call.entries.at(0));
    }
    EXPECT_EQ(removals, c.removals);
    EXPECT_EQ(destinations, c.destinations);
}

INSTANTIATE_TEST_SUITE_P(
    ZYreport, SharedQueuePass,
    ::testing::Values(
        SharedCase{"LeftAloneAfterStep2", 0, 0, {}, {"ZYreport@CLASHNODE"}},
        SharedCase{"ReplacedByZY_Projec", 1, 0, {"7 ZYreport"},
                   {"ZYreport@CLASHNODE", "ZYreport@PROJNODE"}},
        SharedCase{"ZY_ReportDecidesLast", 1, 1, {"7 ZYreport", "7 ZYreport"},
                   {"ZYreport@CLASHNODE", "ZYreport@PROJNODE", "batch"}}),
    [](const ::testing::TestParamInfo<SharedCase> &info) { return std::string(info.param.name); });

TEST_F(CreationPass, DeniedCreationsWarnOnceAndTheRestStillHappens)
{
    take_part(PRODUCT_DRAW);
    configure(PRODUCT_DRAW, 3, "SRV", 1);
    recording_service_know("ZYcreate_dwg", QUEUE_KIND_BATCH, "cmd=x");
    recording_service_answer(4, 5);

    create_queues();

    // Both kinds refused once each; the later batch queue is not tried, the
    // removal before the pipe creation still happened.
    EXPECT_EQ(recording_service_trace(),
              (Trace{"4 ZYhline", "23 ZYcreate_dwg", "6 ZYcreate_dwg", "7 ZYcreate_dwg",
                     "4 ZYcreate_dwg"}));
    EXPECT_EQ(scripted_user_boxes().size(), 2u);
}
