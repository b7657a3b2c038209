// The creation pass: which products take part, and for each queue whether it
// is created, replaced or left alone.
#include "batch/creation_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/jobvex_binding.h"
#include "batch/pass_report.h"
#include "batch/queue_discovery.h"
#include "batch/queue_key.h"
#include "batch/queue_operations.h"
#include "batch/queue_record.h"
#include "batch/replacement_journal.h"
#include "common/error_text.h"
#include "common/product_flags.h"
#include "common/system_calls.h"
#include "common/text_copy.h"
#include "store/config_state.h"
#include "tests/batch/queue_slot.h"
#include "tests/batch/recording_service.h"
#include "tests/support/remote_registry_double.h"
#include "tests/support/scratch_registry.h"
#include "tests/support/scripted_user.h"

namespace {

// Calls are held as "ordinal queue", for example "4 ZYreport", and the same type holds list
// entries, probes and report lines. Vectors are compared whole, so an extra call, a lost one or a
// changed order fails a test just as a wrong name does.
typedef std::vector<std::string> Trace;

class CreationPass : public ScratchRegistryTest {
protected:
    // The base class goes first here and last in TearDown, so everything this fixture installs or
    // writes lies between the two.
    void SetUp() override
    {
        ScratchRegistryTest::SetUp();
        recording_service_install();
        scripted_user_install();
        remote_registry_install({});
        // Both latches are variables outside the fixture, so a value left by one test would still
        // be there in the next. Left set, they would keep a later pass from trying to create
        // queues of the refused kind.
        pipe_denied_latch = 0;
        batch_denied_latch = 0;
        int32_t none = 0;
        product_flag(FLAG_WRITE, FLAGS_ALL, &none);
        // Slots that a test does not configure work from what is stored here. The tests below show
        // the effect: ZYclash_checker is made as a local batch queue, and an existing ZYloadeqp is
        // replaced, though neither slot is set by its test.
        transfer_queue_config(CONFIG_STORE, PRODUCT_ALL, nullptr, nullptr);
    }
    // The real calls are put back before the base class tears down its own part, the reverse of
    // SetUp.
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
    static std::string interpreter_entry()
    {
        char dir[500];
        GetSystemDirectoryA(dir, sizeof dir);
        return std::string("cmd=") + dir + "\\cmd.exe";
    }
    static Trace report()
    {
        Trace lines;
        for (int i = 0; i < pass_report_count(); i++)
            lines.push_back(pass_report_line(i));
        return lines;
    }
};

// "status 87: The parameter is incorrect." as the report gives it.
std::string status_text(LONG status)
{
    // The wording comes from error_text, the same source the expected report lines rely on, so the
    // tests do not fix the system's message text themselves.
    char text[512];
    error_text((DWORD)status, text, sizeof text);
    return "status " + std::to_string(status) + ": " + text;
}

}  // namespace

// Taking part needs both the product key and the flag, and each half is tried alone here. An empty
// trace means that not even an information query was made, and no node was probed.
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
    configure_queue_slot(PRODUCT_CLASH, 2, "SRV1", 0);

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
        configure_queue_slot(PRODUCT_SHELL, 1, "", overwrite);
        create_queues();
        EXPECT_TRUE(recording_service_calls().empty());
    }

    // A pipe queue becomes a batch queue, and back again.
    configure_queue_slot(PRODUCT_SHELL, 1, "", 1);
    recording_service_install();
    recording_service_know("ZYplot_model", QUEUE_KIND_PIPE, "ZYplot_model@OLD");
    create_queues();
    // Its description is kept before it is removed.
    EXPECT_EQ(recording_service_trace(),
              (Trace{"12 ZYplot_model", "12 ZYplot_model", "23 ZYplot_model", "6 ZYplot_model",
                     "7 ZYplot_model", "4 ZYplot_model", "22 ZYplot_model", "8 ZYplot_model"}));
    EXPECT_EQ(recording_service_creations()[0].words[1], (uint32_t)QUEUE_KIND_BATCH);

    configure_queue_slot(PRODUCT_SHELL, 1, "NEW", 1);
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

    // Disabled and purged on the way to the refused removal, then put back
    // in service before the walk goes on.
    EXPECT_EQ(recording_service_trace(),
              (Trace{"12 ZYloadeqp", "12 ZYloadeqp", "23 ZYloadeqp", "6 ZYloadeqp", "7 ZYloadeqp",
                     "22 ZYloadeqp", "8 ZYloadeqp", "4 ZYeqp_report", "22 ZYeqp_report",
                     "8 ZYeqp_report"}));
    EXPECT_TRUE(key_exists(std::string(QUEUE_KEY_PREFIX) + "ZYloadeqp"));
    EXPECT_EQ(report(),
              (Trace{"ZYloadeqp: not replaced: it could not be removed (" + status_text(2) +
                     "), but the jobs waiting in it were removed (purged) on the way; left in "
                     "place and put back in service (enabled and started; the batch service did "
                     "not say how it was)."}));
}

// The record of a replacement is there before the old queue is touched and
// gone once the replacement came to its end; only a lost queue keeps it, for
// the next run to try again.
TEST_F(CreationPass, AReplacementIsRecordedUntilItComesToItsEnd)
{
    struct Case {
        const char *name;
        int refused_ordinal;  // answers 87 (0: none)
        bool once;
        QueueOutcome result;
        bool record_stays;
    } cases[] = {
        {"replaced", 0, false, QUEUE_REPLACED, false},
        {"removal refused", 7, false, QUEUE_LEFT_IN_PLACE, false},
        {"new form refused, old restored", 4, true, QUEUE_RESTORED, false},
        {"both refused", 4, false, QUEUE_LOST, true},
    };
    take_part(PRODUCT_SHELL);
    configure_queue_slot(PRODUCT_SHELL, 1, "NEW", 1);

    // A record kept for a lost queue goes once the pass creates the queue.
    ReplacementRecord lost = {};
    copy_text(lost.queue, sizeof lost.queue, "ZYplot_model");
    copy_text(lost.node, sizeof lost.node, "NEW");
    lost.old.kind = QUEUE_KIND_PIPE;
    copy_text(lost.old.entry, sizeof lost.old.entry, "ZYplot_model@OLD");
    ASSERT_EQ(write_replacement_record(lost), 0);
    create_queues();
    EXPECT_TRUE(key_exists(std::string(QUEUE_KEY_PREFIX) + "ZYplot_model"));
    EXPECT_FALSE(key_exists(REPLACEMENTS_KEY));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recording_service_install();
        KnownQueue old = {};
        old.kind = QUEUE_KIND_BATCH;
        old.entry = "cmd=c:\\old\\cmd.exe";
        old.setting = 3;
        old.has_entry_name = true;
        old.entry_name = "cmd";
        old.enabled_state = SWITCH_OFF;
        recording_service_know("ZYplot_model", old);
        if (c.refused_ordinal != 0 && c.once)
            recording_service_answer_once(c.refused_ordinal, "ZYplot_model", 87);
        else if (c.refused_ordinal != 0)
            recording_service_answer(c.refused_ordinal, "ZYplot_model", 87);

        create_queues();

        ASSERT_EQ(pass_outcome_count(), 1);
        EXPECT_EQ(pass_outcome(0)->result, c.result);
        ReplacementRecord kept;
        EXPECT_EQ(read_replacement_record("ZYplot_model", &kept, nullptr, 0),
                  c.record_stays ? RECORD_WHOLE : RECORD_NONE);
        if (c.record_stays) {
            EXPECT_STREQ(kept.node, "NEW");
            EXPECT_EQ(kept.old.kind, QUEUE_KIND_BATCH);
            EXPECT_STREQ(kept.old.entry, "cmd=c:\\old\\cmd.exe");
            EXPECT_EQ(kept.old.setting, 3);
            EXPECT_EQ(kept.old.enabled_state, SWITCH_OFF);
            EXPECT_STREQ(kept.old.entry_name, "cmd");
            remove_replacement_record("ZYplot_model");
        }
        EXPECT_FALSE(key_exists(REPLACEMENTS_KEY));
    }
}

// Whole or nothing: a replacement that cannot be recorded first does not
// remove the old queue.
TEST_F(CreationPass, AReplacementThatCannotBeRecordedLeavesTheOldQueue)
{
    take_part(PRODUCT_SHELL);
    configure_queue_slot(PRODUCT_SHELL, 1, "NEW", 1);
    const std::string record_key = "HKLM\\" + std::string(REPLACEMENTS_KEY) + "\\ZYplot_model";
    struct Case {
        const char *name;
        void (*arrange)();
        std::string line;
    } cases[] = {
        {"trellis's key only in memory",
         [] {
             HKEY key;
             RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quorvantis\\trellis", 0, nullptr,
                             REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
             RegCloseKey(key);
         },
         "ZYplot_model: left as it was, not replaced: the record that would let the next run "
         "finish the replacement if this one were cut short could not be written to " +
             record_key + " (" + status_text(ERROR_CHILD_MUST_BE_VOLATILE) + ")."},
        {"an earlier replacement unfinished",
         [] { create_key(std::string(REPLACEMENTS_KEY) + "\\ZYplot_model"); },
         "ZYplot_model: left as it was, not replaced: an earlier replacement of it was cut "
         "short and is not finished yet (its record is " +
             record_key + ")."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recording_service_install();
        recording_service_know("ZYplot_model", QUEUE_KIND_PIPE, "ZYplot_model@OLD");
        c.arrange();

        create_queues();

        EXPECT_EQ(recording_service_trace(), (Trace{"12 ZYplot_model", "12 ZYplot_model"}));
        EXPECT_EQ(report(), (Trace{c.line}));
        EXPECT_TRUE(key_exists(std::string(QUEUE_KEY_PREFIX) + "ZYplot_model"));
        delete_key("SOFTWARE\\Quorvantis\\trellis");
    }
}

// One row of the shared queue test. ZYreport is absent at first, so its first creation needs no
// removal, and destinations therefore holds one entry more than removals: 0 and 1, 1 and 2, 2 and
// 3 in the rows below.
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
            configure_queue_slot(code, k, "", 0);
        }
    }
    recording_service_install();
    delete_key(std::string(QUEUE_KEY_PREFIX) + "ZYreport");
    configure_queue_slot(PRODUCT_CLASH, 1, "CLASHNODE", 0);
    configure_queue_slot(PRODUCT_PROJEC, 7, "PROJNODE", c.projec_overwrite);
    configure_queue_slot(PRODUCT_REPORT, 1, "", c.report_overwrite);

    create_queues();

    Trace removals, destinations;
    for (const ServiceCall &call : recording_service_calls()) {
        EXPECT_EQ(call.queue, "ZYreport");
        if (call.ordinal == 7)
            removals.push_back("7 " + call.queue);
        if (call.ordinal == 4)
            destinations.push_back(
                call.words[1] == (uint32_t)QUEUE_KIND_BATCH ? "batch" : call.entries.at(0));
    }
    EXPECT_EQ(removals, c.removals);
    EXPECT_EQ(destinations, c.destinations);
}

// In the second row step 2 creates ZYreport@CLASHNODE, step 9 has flag 1 and so removes it and
// creates ZYreport@PROJNODE, and step 10 has flag 0 and leaves that one. In the third row step 10
// has flag 1 as well and ends with a batch queue. The row's name becomes part of the test's name,
// so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ZYreport, SharedQueuePass,
    ::testing::Values(SharedCase{"LeftAloneAfterStep2", 0, 0, {}, {"ZYreport@CLASHNODE"}},
                      SharedCase{"ReplacedByZY_Projec",
                                 1,
                                 0,
                                 {"7 ZYreport"},
                                 {"ZYreport@CLASHNODE", "ZYreport@PROJNODE"}},
                      SharedCase{"ZY_ReportDecidesLast",
                                 1,
                                 1,
                                 {"7 ZYreport", "7 ZYreport"},
                                 {"ZYreport@CLASHNODE", "ZYreport@PROJNODE", "batch"}}),
    [](const ::testing::TestParamInfo<SharedCase> &info) { return std::string(info.param.name); });

TEST_F(CreationPass, DeniedCreationsWarnOnceAndTheRestStillHappens)
{
    take_part(PRODUCT_DRAW);
    configure_queue_slot(PRODUCT_DRAW, 2, "", 1);
    configure_queue_slot(PRODUCT_DRAW, 3, "SRV", 1);
    recording_service_know("ZYplot", QUEUE_KIND_BATCH, "cmd=x");
    recording_service_know("ZYcreate_dwg", QUEUE_KIND_BATCH, "cmd=x");
    recording_service_answer(4, 5);

    create_queues();

    // Both kinds refused once each. Once batch queues are refused, the
    // existing batch queue ZYplot is not removed for a creation that would
    // be refused too; ZYcreate_dwg is replaced by a pipe queue, refused, and
    // its restore is refused as well. The last batch queue is not tried.
    EXPECT_EQ(recording_service_trace(),
              (Trace{"4 ZYhline", "12 ZYplot", "12 ZYplot", "12 ZYcreate_dwg", "12 ZYcreate_dwg",
                     "23 ZYcreate_dwg", "6 ZYcreate_dwg", "7 ZYcreate_dwg", "4 ZYcreate_dwg",
                     "4 ZYcreate_dwg"}));
    EXPECT_EQ(scripted_user_boxes().size(), 2u);
    std::string denied = status_text(5);
    EXPECT_EQ(
        report(),
        (Trace{"ZYhline: could not be created (" + denied + ").",
               "ZYplot: left as it was, not replaced: queues of this kind cannot be created (" +
                   denied + ").",
               "ZYcreate_dwg: could not be created anew (" + denied + ") nor restored (" + denied +
                   "); the queue is LOST, it was a local batch queue (cmd=x); the jobs "
                   "waiting in it were removed with it.",
               "ZYdraw_label: could not be created (" + denied + ")."}));
    EXPECT_TRUE(key_exists(std::string(QUEUE_KEY_PREFIX) + "ZYplot"));
}

// One way for the pass to go wrong, or right. The entries in forced hold for every call with that
// ordinal, while once_status refuses the first creation only. That difference decides whether a
// restore succeeds: 87 given once lets the second call 4 through, and {4, 87} in forced refuses
// both.
struct FailureCase {
    const char *name;
    bool exists;  // ZYplot_model is a pipe queue to OLD before the pass
    std::vector<std::pair<int, LONG>> forced;  // ordinal and status, for every call
    LONG once_status;                          // ordinal 4 answers this once first, or 0
    Trace calls;       // besides the two information queries of an existing queue
    std::string line;  // of the report, "" for none
    bool queue_after;
};

class FailedPass : public CreationPass, public ::testing::WithParamInterface<FailureCase> {};

// ZY_Shell's one queue, to be made a local batch queue; what the service
// refuses decides what happens and what the report says.
TEST_P(FailedPass, IsReportedOnceWithTheOldDestination)
{
    const FailureCase &c = GetParam();
    take_part(PRODUCT_SHELL);
    configure_queue_slot(PRODUCT_SHELL, 1, "", 1);
    if (c.exists)
        recording_service_know("ZYplot_model", QUEUE_KIND_PIPE, "ZYplot_model@OLD");
    for (const std::pair<int, LONG> &forced : c.forced)
        recording_service_answer(forced.first, "ZYplot_model", forced.second);
    if (c.once_status != 0)
        recording_service_answer_once(4, "ZYplot_model", c.once_status);

    create_queues();

    Trace expected = c.exists ? Trace{"12 ZYplot_model", "12 ZYplot_model"} : Trace{};
    for (const std::string &call : c.calls)
        expected.push_back(call + " ZYplot_model");
    EXPECT_EQ(recording_service_trace(), expected);
    std::string line = c.line;
    for (size_t at; (at = line.find("<87>")) != std::string::npos;)
        line.replace(at, 4, status_text(87));
    EXPECT_EQ(report(), line.empty() ? Trace{} : Trace{line});
    EXPECT_EQ(key_exists(std::string(QUEUE_KEY_PREFIX) + "ZYplot_model"), c.queue_after);
    EXPECT_TRUE(scripted_user_boxes().empty());  // the report is shown by the run flow
}

INSTANTIATE_TEST_SUITE_P(
    ZYplot_model, FailedPass,
    ::testing::Values(
        FailureCase{"ReplacedAsAsked", true, {}, 0, {"23", "6", "7", "4", "22", "8"}, "", true},
        FailureCase{"CreatedAsAsked", false, {}, 0, {"4", "22", "8"}, "", true},
        FailureCase{"RecreationRefusedThenRestored",
                    true,
                    {},
                    87,
                    {"23", "6", "7", "4", "4", "22", "8"},
                    "ZYplot_model: could not be created anew (<87>); restored as a pipe queue to "
                    "ZYplot_model@OLD and put back in service (enabled and started; the batch "
                    "service did not say how it was); the jobs waiting in it were removed with "
                    "it.",
                    true},
        FailureCase{"RestoredButNotStarted",
                    true,
                    {{8, 87}},
                    87,
                    {"23", "6", "7", "4", "4", "22", "8"},
                    "ZYplot_model: could not be created anew (<87>); restored as a pipe queue to "
                    "ZYplot_model@OLD, but it could not be put back in service: enabled and not "
                    "started (<87>); the jobs waiting in it were removed with it.",
                    true},
        FailureCase{"RestoreRefusedToo",
                    true,
                    {{4, 87}},
                    0,
                    {"23", "6", "7", "4", "4"},
                    "ZYplot_model: could not be created anew (<87>) nor restored (<87>); the "
                    "queue is LOST, it was a pipe queue to ZYplot_model@OLD; the jobs waiting "
                    "in it were removed with it.",
                    false},
        FailureCase{"RemovalRefused",
                    true,
                    {{7, 87}},
                    0,
                    {"23", "6", "7", "22", "8"},
                    "ZYplot_model: not replaced: it could not be removed (<87>), but the jobs "
                    "waiting in it were removed (purged) on the way; left in place and put back "
                    "in service (enabled and started; the batch service did not say how it "
                    "was).",
                    true},
        FailureCase{"RemovalAndPurgeRefused",
                    true,
                    {{6, 87}, {7, 87}},
                    0,
                    {"23", "6", "7", "22", "8"},
                    "ZYplot_model: not replaced: it could not be removed (<87>), nor were the "
                    "jobs waiting in it purged (<87>); left in place and put back in service "
                    "(enabled and started; the batch service did not say how it was).",
                    true},
        FailureCase{"RemovalRefusedAndNotPutBack",
                    true,
                    {{7, 87}, {22, 87}, {8, 87}},
                    0,
                    {"23", "6", "7", "22", "8"},
                    "ZYplot_model: not replaced: it could not be removed (<87>), but the jobs "
                    "waiting in it were removed (purged) on the way; left in place, but it could "
                    "not be put back in service: not enabled (<87>) and not started (<87>).",
                    true},
        FailureCase{"NewQueueRefused",
                    false,
                    {{4, 87}},
                    0,
                    {"4"},
                    "ZYplot_model: could not be created (<87>).",
                    false},
        FailureCase{"CreatedButNotEnabled",
                    false,
                    {{22, 87}},
                    0,
                    {"4", "22", "8"},
                    "ZYplot_model: created, but it could not be put in service: not enabled "
                    "(<87>) and started.",
                    true},
        FailureCase{"ReplacedButNotStarted",
                    true,
                    {{8, 87}},
                    0,
                    {"23", "6", "7", "4", "22", "8"},
                    "ZYplot_model: replaced (the jobs waiting in it were removed with it), but "
                    "it could not be put in service: enabled and not started (<87>).",
                    true}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST_F(CreationPass, RestoreMakesTheOldQueueAsItWasDescribed)
{
    take_part(PRODUCT_SHELL);
    configure_queue_slot(PRODUCT_SHELL, 1, "NEW", 1);
    recording_service_know("ZYplot_model", QUEUE_KIND_BATCH, "cmd=c:\\old\\cmd.exe");
    recording_service_answer_once(4, "ZYplot_model", 87);

    create_queues();

    std::vector<ServiceCall> made = recording_service_creations();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].entries, (Trace{"ZYplot_model@NEW"}));
    EXPECT_EQ(made[1].words[1], (uint32_t)QUEUE_KIND_BATCH);
    EXPECT_EQ(made[1].record_name, "ZYplot_model");
    EXPECT_EQ(made[1].entries, (Trace{"cmd=c:\\old\\cmd.exe"}));
    char node[NODE_NAME_SIZE] = "untouched";
    EXPECT_EQ(queue_info("ZYplot_model", node, sizeof node), 1);
    EXPECT_STREQ(node, "");
}

// Every word of the old description comes back, not the creation pass's own
// values: a fixture whose words all differ from them.
TEST_F(CreationPass, RestoreKeepsEveryWordOfTheDescription)
{
    take_part(PRODUCT_SHELL);
    configure_queue_slot(PRODUCT_SHELL, 1, "NEW", 1);
    KnownQueue old = {};
    old.kind = QUEUE_KIND_BATCH;
    old.entry = "sh=c:\\tools\\sh.exe -l";
    old.setting = 7;
    old.fixed_setting = 1234;
    old.has_text_field = true;
    old.text_field = "Plot room, second floor";
    old.has_entry_name = true;
    old.entry_name = "sh";
    old.enabled_state = SWITCH_ON;
    old.started_state = SWITCH_ON;
    recording_service_know("ZYplot_model", old);
    recording_service_answer_once(4, "ZYplot_model", 87);

    create_queues();

    std::vector<ServiceCall> made = recording_service_creations();
    ASSERT_EQ(made.size(), 2u);
    const ServiceCall &restored = made[1];
    EXPECT_EQ(restored.words[1], (uint32_t)QUEUE_KIND_BATCH);
    EXPECT_EQ(restored.words[3], 7u);
    EXPECT_EQ(restored.words[7], 1234u);
    EXPECT_EQ(restored.text_field, "Plot room, second floor");
    EXPECT_EQ(restored.entries, (Trace{"sh=c:\\tools\\sh.exe -l"}));
    EXPECT_EQ(restored.entry_name, "sh");
    EXPECT_EQ(report(),
              (Trace{"ZYplot_model: could not be created anew (" + status_text(87) +
                     "); restored as a local batch queue (sh=c:\\tools\\sh.exe -l) and put "
                     "back in service (enabled and started as it was); the jobs waiting in it "
                     "were removed with it."}));

    // Null texts stay null.
    recording_service_install();
    recording_service_know("ZYplot_model", QUEUE_KIND_PIPE, "ZYplot_model@OLD");
    recording_service_answer_once(4, "ZYplot_model", 87);
    create_queues();
    made = recording_service_creations();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].text_field, "(null)");
    EXPECT_EQ(made[1].entry_name, "(null)");
    EXPECT_EQ(made[1].words[3], 0u);
}

// The same calls and words serve both halves of the test, as putting a queue back works alike
// after a refused removal and after a restore. The words go in front of the final full stop, so
// they begin with a space.
struct KeptStateCase {
    const char *name;
    int32_t enabled_state, started_state;
    Trace calls;        // after the refused removal, and after the restore
    std::string words;  // how the report ends
};

class KeptState : public CreationPass, public ::testing::WithParamInterface<KeptStateCase> {};

// The queue's state as its description gave it comes back, whether the
// removal was refused (after 23 and 6 ran) or the old queue was made again.
TEST_P(KeptState, IsPutBackAndReportedAsItWas)
{
    const KeptStateCase &c = GetParam();
    take_part(PRODUCT_SHELL);
    configure_queue_slot(PRODUCT_SHELL, 1, "", 1);
    KnownQueue old = {};
    old.kind = QUEUE_KIND_PIPE;
    old.entry = "ZYplot_model@OLD";
    old.enabled_state = c.enabled_state;
    old.started_state = c.started_state;
    const Trace described = {"12 ZYplot_model", "12 ZYplot_model", "23 ZYplot_model",
                             "6 ZYplot_model", "7 ZYplot_model"};

    recording_service_know("ZYplot_model", old);
    recording_service_answer(7, "ZYplot_model", 87);
    create_queues();
    Trace expected = described;
    for (const std::string &call : c.calls)
        expected.push_back(call + " ZYplot_model");
    EXPECT_EQ(recording_service_trace(), expected);
    EXPECT_EQ(report(),
              (Trace{"ZYplot_model: not replaced: it could not be removed (" + status_text(87) +
                     "), but the jobs waiting in it were removed (purged) on the way; "
                     "left in place" +
                     c.words + "."}));

    recording_service_install();
    recording_service_know("ZYplot_model", old);
    recording_service_answer_once(4, "ZYplot_model", 87);
    create_queues();
    expected = described;
    expected.push_back("4 ZYplot_model");
    expected.push_back("4 ZYplot_model");
    for (const std::string &call : c.calls)
        expected.push_back(call + " ZYplot_model");
    EXPECT_EQ(recording_service_trace(), expected);
    EXPECT_EQ(report(), (Trace{"ZYplot_model: could not be created anew (" + status_text(87) +
                               "); restored as a pipe queue to ZYplot_model@OLD" + c.words +
                               "; the jobs waiting in it were removed with it."}));
}

INSTANTIATE_TEST_SUITE_P(
    ZYplot_model, KeptState,
    ::testing::Values(
        KeptStateCase{"EnabledAndStarted",
                      SWITCH_ON,
                      SWITCH_ON,
                      {"22", "8"},
                      " and put back in service (enabled and started as it was)"},
        KeptStateCase{
            "DisabledAndStopped", SWITCH_OFF, SWITCH_OFF, {}, " (disabled and stopped as it was)"},
        KeptStateCase{"DisabledButStarted",
                      SWITCH_OFF,
                      SWITCH_ON,
                      {"8"},
                      " (disabled and started as it was)"},
        KeptStateCase{
            "EnabledButStopped", SWITCH_ON, SWITCH_OFF, {"22"}, " (enabled and stopped as it was)"},
        // A word the service uses otherwise says nothing: put in service.
        KeptStateCase{"StateNotGiven",
                      7,
                      SWITCH_ON,
                      {"22", "8"},
                      " and put back in service (enabled and started; the batch service did not "
                      "say how it was)"}),
    [](const ::testing::TestParamInfo<KeptStateCase> &info) {
        return std::string(info.param.name);
    });

// The damage is an int so that -1 can mean none, and a reported_size of 0 leaves the block's size
// as it is. The reason is the part of the report line between "not replaced: " and the final full
// stop.
struct UnknownCase {
    const char *name;
    std::string destination;
    int damage;  // an AnswerDamage, or -1 for none
    DWORD reported_size;
    std::string reason;
};

class UnknownDestination : public CreationPass,
                           public ::testing::WithParamInterface<UnknownCase> {};

// A pipe queue whose node cannot be read is never replaced, whatever the
// overwrite flag: it would turn into a local queue.
TEST_P(UnknownDestination, LeavesTheQueueAsItWasAndSaysWhy)
{
    const UnknownCase &c = GetParam();
    take_part(PRODUCT_SHELL);
    configure_queue_slot(PRODUCT_SHELL, 1, "", 1);
    recording_service_know("ZYplot_model", QUEUE_KIND_PIPE, c.destination);
    if (c.damage >= 0)
        recording_service_damage("ZYplot_model", (AnswerDamage)c.damage);
    recording_service_report_size(c.reported_size);

    char node[NODE_NAME_SIZE] = "untouched";
    EXPECT_EQ(queue_info("ZYplot_model", node, sizeof node), QUEUE_DESTINATION_UNKNOWN);
    EXPECT_STREQ(node, "");
    recording_service_install();
    recording_service_know("ZYplot_model", QUEUE_KIND_PIPE, c.destination);
    if (c.damage >= 0)
        recording_service_damage("ZYplot_model", (AnswerDamage)c.damage);
    recording_service_report_size(c.reported_size);

    create_queues();

    EXPECT_EQ(recording_service_trace(), (Trace{"12 ZYplot_model", "12 ZYplot_model"}));
    EXPECT_EQ(report(), (Trace{"ZYplot_model: left as it was, not replaced: " + c.reason + "."}));
}

// Both lengths go just over the limit of 19. In the backslash form the two leading backslashes
// count, so 18 letters make 20 characters; in the form with the at sign the 20 letters alone are
// too many.
const std::string NODE_18(18, 'N');
const std::string NODE_20(20, 'N');
const std::string MALFORMED = "the batch service's description of it is malformed";

// The first three rows have a well-formed block whose destination yields no node, and the report
// quotes that destination. In the other four the block itself cannot be read, so there is nothing
// to quote and the reason is the same for all.
INSTANTIATE_TEST_SUITE_P(
    ZYplot_model, UnknownDestination,
    ::testing::Values(
        UnknownCase{"BackslashNodeOf18", "\\\\" + NODE_18 + "\\ZYplot_model", -1, 0,
                    "its destination \"\\\\" + NODE_18 +
                        "\\ZYplot_model\" names no node of at most 19 characters"},
        UnknownCase{"AtSignNodeOf20", "ZYplot_model@" + NODE_20, -1, 0,
                    "its destination \"ZYplot_model@" + NODE_20 +
                        "\" names no node of at most 19 characters"},
        UnknownCase{"NeitherForm", "ZYplot_model", -1, 0,
                    "its destination \"ZYplot_model\" names no node of at most 19 characters"},
        UnknownCase{"ListOutsideTheBlock", "ZYplot_model@OLD", LIST_OUTSIDE, 0, MALFORMED},
        UnknownCase{"EntryBeforeTheBlock", "ZYplot_model@OLD", ENTRY_OUTSIDE, 0, MALFORMED},
        UnknownCase{"TextWithoutItsEnd", "ZYplot_model@OLD", TEXT_UNENDED, 0, MALFORMED},
        UnknownCase{"BlockShorterThanARecord", "ZYplot_model@OLD", -1, sizeof(QueueRecord) - 4,
                    MALFORMED}),
    [](const ::testing::TestParamInfo<UnknownCase> &info) { return std::string(info.param.name); });

TEST_F(CreationPass, QueueTheServiceCannotDescribeIsLeftAlone)
{
    take_part(PRODUCT_SHELL);
    configure_queue_slot(PRODUCT_SHELL, 1, "", 1);
    recording_service_know("ZYplot_model", QUEUE_KIND_PIPE, "ZYplot_model@OLD");
    recording_service_fetch_answer(13);

    create_queues();

    EXPECT_EQ(recording_service_trace(), (Trace{"12 ZYplot_model", "12 ZYplot_model"}));
    EXPECT_EQ(report(), (Trace{"ZYplot_model: left as it was, not replaced: the batch service "
                               "could not describe it (" +
                               status_text(13) + ")."}));
}

// The box and the batch job's lines are made from the records: only those
// not done as asked, in the pass's order.
TEST_F(CreationPass, ReportIsOneBoxOrStandardOutputInABatchJob)
{
    clear_pass_report();
    show_pass_report(0);
    EXPECT_TRUE(scripted_user_boxes().empty());

    PassOutcome refused = {};
    copy_text(refused.queue, sizeof refused.queue, "ZYhline");
    refused.result = QUEUE_NOT_CREATED;
    refused.status = 87;
    PassOutcome made = {};
    copy_text(made.queue, sizeof made.queue, "ZYisoplot");
    made.result = QUEUE_CREATED;
    made.service = ServiceStateCalls{1, 0, 1, 0};
    PassOutcome kept = {};
    copy_text(kept.queue, sizeof kept.queue, "ZYplot");
    kept.result = QUEUE_NOT_REPLACED;
    copy_text(kept.reason, sizeof kept.reason, "y");
    for (const PassOutcome &outcome : {refused, made, kept})
        add_pass_outcome(outcome);
    EXPECT_EQ(pass_outcome_count(), 3);
    EXPECT_EQ(report(), (Trace{"ZYhline: could not be created (" + status_text(87) + ").",
                               "ZYplot: left as it was, not replaced: y."}));
    const std::string text =
        "These queues were not created as asked:\n\nZYhline: could not be "
        "created (" +
        status_text(87) + ").\nZYplot: left as it was, not replaced: y.";
    show_pass_report(0);
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    const ShownBox &box = scripted_user_boxes()[0];
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.caption, "ZYN Queue Creation message");
    EXPECT_EQ(box.flags, (UINT)(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(box.text, text);

    testing::internal::CaptureStdout();
    show_pass_report(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n" + text + "\n\n");
    EXPECT_EQ(scripted_user_boxes().size(), 1u);
    clear_pass_report();
    EXPECT_EQ(pass_outcome_count(), 0);
    EXPECT_EQ(pass_outcome(0), nullptr);
}

// One record per appearance, also for what went well: the callers print
// their own line per queue from them.
TEST_F(CreationPass, EveryAppearanceLeavesARecordOfWhatWasDone)
{
    take_part(PRODUCT_CLASH);
    take_part(PRODUCT_REPORT);
    configure_queue_slot(PRODUCT_CLASH, 2, "SRV1", 0);
    configure_queue_slot(PRODUCT_CLASH, 3, "", 1);
    configure_queue_slot(PRODUCT_REPORT, 1, "", 0);
    recording_service_know("ZYclash_checker", QUEUE_KIND_PIPE, "ZYclash_checker@OLD");
    recording_service_answer(7, "ZYclash_checker", 2);
    recording_service_answer(22, "ZYclash_server", 87);

    create_queues();

    struct Expected {
        ProductCode product;
        const char *queue;
        QueueOutcome result;
        const char *node;
        LONG status;
        bool reported;
    };
    const Expected expected[] = {
        {PRODUCT_CLASH, "ZYreport", QUEUE_CREATED, "", 0, false},
        {PRODUCT_CLASH, "ZYclash_server", QUEUE_CREATED, "SRV1", 0, true},
        {PRODUCT_CLASH, "ZYclash_checker", QUEUE_LEFT_IN_PLACE, "", 2, true},
        {PRODUCT_REPORT, "ZYreport", QUEUE_UNTOUCHED, "", 0, false},
    };
    ASSERT_EQ(pass_outcome_count(), 4);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const PassOutcome &got = *pass_outcome(i);
        EXPECT_EQ(got.product, expected[i].product);
        EXPECT_STREQ(got.queue, expected[i].queue);
        EXPECT_EQ(got.result, expected[i].result);
        EXPECT_STREQ(got.node, expected[i].node);
        EXPECT_EQ(got.status, expected[i].status);
        EXPECT_EQ(outcome_reported(got), expected[i].reported ? 1 : 0);
    }
    const PassOutcome &server = *pass_outcome(1);
    EXPECT_EQ(server.service.enable_called, 1);
    EXPECT_EQ(server.service.enable_status, 87);
    EXPECT_EQ(server.service.start_status, 0);
    const PassOutcome &checker = *pass_outcome(2);
    EXPECT_EQ(checker.old_kind, QUEUE_KIND_PIPE);
    EXPECT_STREQ(checker.old_entry, "ZYclash_checker@OLD");
    EXPECT_EQ(checker.old_state_known, 0);
    EXPECT_EQ(pass_report_count(), 2);
}

// A work list is run as it stands, whatever the product flags: each request
// once, its outcome at its index, and only the requested appearance of a
// shared queue handled. Whether a queue exists is tested as its request is
// reached, after the requests before it.
TEST_F(CreationPass, EachRequestOfAWorkListHasItsOutcomeAtItsIndex)
{
    recording_service_know("ZYloadeqp", QUEUE_KIND_BATCH, "cmd=x");
    recording_service_know("ZYmodel_builder", QUEUE_KIND_BATCH, "cmd=x");
    recording_service_answer(22, "ZYmodel_builder", 87);
    static WorkList list;
    list = WorkList{};
    add_request(&list, PRODUCT_PROJEC, "ZYreport", "PROJNODE", REQUEST_CREATE);
    add_request(&list, PRODUCT_REPORT, "ZYreport", "", REQUEST_CREATE);
    add_request(&list, PRODUCT_SHELL, "ZYplot_model", "", REQUEST_REPLACE);
    add_request(&list, PRODUCT_MODEL, "ZYmodel_builder", "", REQUEST_PUT_IN_SERVICE);
    QueueRequest *left = add_request(&list, PRODUCT_CLASH, "ZYclash_server", "", REQUEST_LEAVE);
    left->reason = LEAVE_PRODUCT_NOT_NAMED;
    add_request(&list, PRODUCT_EQP, "ZYloadeqp", "SRV1", REQUEST_CREATE);

    run_work_list(list);

    EXPECT_EQ(recording_service_trace(),
              (Trace{"4 ZYreport", "22 ZYreport", "8 ZYreport", "4 ZYplot_model", "22 ZYplot_model",
                     "8 ZYplot_model", "22 ZYmodel_builder", "8 ZYmodel_builder"}));
    const struct {
        ProductCode product;
        const char *queue;
        QueueOutcome result;
        const char *words;
    } expected[] = {
        {PRODUCT_PROJEC, "ZYreport", QUEUE_CREATED, "created."},
        {PRODUCT_REPORT, "ZYreport", QUEUE_UNTOUCHED,
         "left as it was: it existed and was not to be replaced."},
        {PRODUCT_SHELL, "ZYplot_model", QUEUE_CREATED, "created."},
        {PRODUCT_MODEL, "ZYmodel_builder", QUEUE_PUT_IN_SERVICE,
         "could not be put in service: not enabled (status 87: "},
        {PRODUCT_CLASH, "ZYclash_server", QUEUE_LEFT, "left as it was, as asked."},
        {PRODUCT_EQP, "ZYloadeqp", QUEUE_UNTOUCHED,
         "left as it was: it existed and was not to be replaced."},
    };
    ASSERT_EQ(pass_outcome_count(), 6);
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(i);
        const PassOutcome &got = *pass_outcome(i);
        EXPECT_EQ(got.product, expected[i].product);
        EXPECT_STREQ(got.queue, expected[i].queue);
        EXPECT_EQ(got.result, expected[i].result);
        EXPECT_STREQ(got.node, list.requests[i].node);
        char words[REPORT_LINE_SIZE];
        format_outcome_words(got, words, sizeof words);
        EXPECT_EQ(std::string(words).rfind(expected[i].words, 0), 0u) << words;
    }
    EXPECT_EQ(pass_outcome(3)->service.enable_status, 87);
    EXPECT_EQ(pass_outcome(3)->service.start_called, 1);
    // Only creations and replacements make the end-of-pass report: the
    // caller's own line tells of a queue put in service or left.
    EXPECT_TRUE(report().empty());

    // An empty list leaves an empty report, and calls nothing.
    recording_service_install();
    list = WorkList{};
    run_work_list(list);
    EXPECT_EQ(pass_outcome_count(), 0);
    EXPECT_TRUE(recording_service_calls().empty());
}
