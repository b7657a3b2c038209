// Finishing a replacement that an earlier run left unfinished, from its
// record and what the queue is now: one case for each place a run can be
// cut short, and for the records that cannot be finished.
#include "batch/replacement_recovery.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "batch/jobvex_binding.h"
#include "batch/queue_operations.h"
#include "batch/queue_record.h"
#include "common/error_text.h"
#include "common/system_calls.h"
#include "common/text_copy.h"
#include "tests/batch/recording_service.h"
#include "tests/support/remote_registry_double.h"
#include "tests/support/scratch_registry.h"
#include "tests/support/scripted_user.h"

namespace {

typedef std::vector<std::string> Trace;

const std::string RECORD_KEY = std::string(REPLACEMENTS_KEY) + "\\ZYplot_model";
const char LOCAL_ENTRY[] = "cmd=C:\\windows\\system32\\cmd.exe";

// Builds what a report line is expected to say of a failed call, through the same error_text, so
// that no test spells out a system message.
std::string status_text(LONG status)
{
    char text[512];
    error_text((DWORD)status, text, sizeof text);
    return "status " + std::to_string(status) + ": " + text;
}

// ZYplot_model was to become a pipe queue to NEW; it was a pipe queue to
// OLD, disabled but started.
ReplacementRecord pipe_record()
{
    // node is set and entry left empty, so the new queue is a pipe queue. The two switches differ,
    // so a recovery that mixes them up or turns both on fails its case.
    ReplacementRecord record = {};
    copy_text(record.queue, sizeof record.queue, "ZYplot_model");
    copy_text(record.node, sizeof record.node, "NEW");
    record.old.kind = QUEUE_KIND_PIPE;
    record.old.setting = 16;
    record.old.fixed_setting = QUEUE_FIXED_SETTING;
    record.old.enabled_state = SWITCH_OFF;
    record.old.started_state = SWITCH_ON;
    // Expected lines quote this whole entry for the old queue, while the new one is known by its
    // node NEW alone.
    copy_text(record.old.entry, sizeof record.old.entry, "ZYplot_model@OLD");
    return record;
}

// As pipe_record, but the batch service had not said whether the old
// queue was started.
ReplacementRecord pipe_record_started_not_said()
{
    ReplacementRecord record = pipe_record();
    // A third state beside on and off. Recovery starts the queue as it does for SWITCH_ON, but its
    // line then says that the earlier state was not known.
    record.old.started_state = SWITCH_NOT_GIVEN;
    return record;
}

// ZYplot_model was to become a local batch queue; it was one with another
// interpreter.
ReplacementRecord local_record()
{
    ReplacementRecord record = {};
    copy_text(record.queue, sizeof record.queue, "ZYplot_model");
    // node stays empty: that makes the new queue a local one, run by this entry.
    copy_text(record.entry, sizeof record.entry, LOCAL_ENTRY);
    record.old.kind = QUEUE_KIND_BATCH;
    record.old.setting = 16;
    record.old.enabled_state = SWITCH_ON;
    record.old.started_state = SWITCH_ON;
    copy_text(record.old.entry, sizeof record.old.entry, "cmd=c:\\old\\cmd.exe");
    record.old.has_entry_name = true;
    copy_text(record.old.entry_name, sizeof record.old.entry_name, "cmd");
    return record;
}

// Runs each test with the scratch registry, the recording service, a scripted user and a remote
// registry double given nothing, so that traces and boxes hold only what the test itself caused.
class ReplacementRecovery : public ScratchRegistryTest {
protected:
    void SetUp() override
    {
        ScratchRegistryTest::SetUp();
        recording_service_install();
        scripted_user_install();
        remote_registry_install({});
        // These two are globals and outlive a test; a value left by one would carry over into the
        // next.
        pipe_denied_latch = 0;
        batch_denied_latch = 0;
    }
    void TearDown() override
    {
        // The replaced calls are put back before the base class ends its part, the reverse of
        // SetUp's order.
        restore_jobvex_calls();
        restore_system_calls();
        ScratchRegistryTest::TearDown();
    }
};

// ZYplot_model as the service now has it.
void know_queue(int32_t kind, const std::string &entry, int32_t enabled, int32_t started)
{
    // Words not given stay 0 or false, among them the settings and the entry name. The old local
    // queue is recognised all the same, although its record has setting 16 and the entry name cmd:
    // neither takes part in the match.
    KnownQueue queue = {};
    queue.kind = kind;
    queue.entry = entry;
    queue.enabled_state = enabled;
    queue.started_state = started;
    recording_service_know("ZYplot_model", queue);
}

const std::string PIPE_OLD = "a pipe queue to ZYplot_model@OLD";
const std::string PIPE_NEW = "a pipe queue to NEW";
const std::string REMOVED = "had been removed, and the jobs waiting in it with it";

struct FinishCase {
    const char *name;
    ReplacementRecord (*record)();
    // Runs after the record is written, because two cases damage that record, and before the
    // recovery.
    std::function<void()> arrange;  // the queue and the service as the run left them
    // An empty trace means that the service must not be called at all.
    Trace calls;
    std::string line;
    bool record_stays;
    // The two counts are independent. With the new queue refused and the old one made again both
    // are 1; for a queue that is neither the old nor the new one both are 0; for a lost queue only
    // not_done is 1.
    int changed, not_done;
};

class FinishingCases : public ReplacementRecovery,
                       public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishingCases, TheQueueIsLeftAsTheRecordAndItsStateSay)
{
    const FinishCase &c = GetParam();
    ASSERT_EQ(write_replacement_record(c.record()), 0);
    c.arrange();

    // One object serves all cases and keeps the last one's contents; a count of 1 each time shows
    // that finish_replacements starts the report afresh.
    static RecoveryReport report;
    finish_replacements(&report);

    EXPECT_EQ(recording_service_trace(), c.calls);
    ASSERT_EQ(report.count, 1);
    EXPECT_STREQ(report.lines[0].queue, "ZYplot_model");
    EXPECT_EQ(std::string(report.lines[0].text), c.line);
    EXPECT_EQ(key_exists(RECORD_KEY), c.record_stays);
    EXPECT_EQ(report.changed, c.changed);
    EXPECT_EQ(report.not_done, c.not_done);
    EXPECT_TRUE(scripted_user_boxes().empty()) << "the caller shows it, once the lock is free";
}

// In the traces 4 creates, 22 enables and 8 starts the queue; two 12s are the sizing and the
// fetching call of one description. A missing queue is noticed without any 12. An existing one is
// matched to the record without regard to case, and \\new\ZYplot_model and ZYplot_model@NEW both
// mean node NEW. A new queue gets 22 and 8 even if it is enabled already. An old one gets what its
// record says: pipe_record, disabled but started, gives 8 alone, local_record gives 22 and 8.
INSTANTIATE_TEST_SUITE_P(
    EveryPlaceARunCanEnd, FinishingCases,
    ::testing::Values(
        // Cut short after 7: the new one is made.
        FinishCase{"QueueMissing", pipe_record, [] {},
                   Trace{"4 ZYplot_model", "22 ZYplot_model", "8 ZYplot_model"},
                   "finished: the old queue, " + PIPE_OLD + ", " + REMOVED + "; the new one, " +
                       PIPE_NEW + ", was created now and put in service.",
                   false, 1, 0},
        FinishCase{"QueueMissingToBeLocal", local_record, [] {},
                   Trace{"4 ZYplot_model", "22 ZYplot_model", "8 ZYplot_model"},
                   "finished: the old queue, a local batch queue (cmd=c:\\old\\cmd.exe), " +
                       REMOVED +
                       "; the new one, a local batch queue, was created now and put "
                       "in service.",
                   false, 1, 0},
        FinishCase{"NewQueueRefused", pipe_record,
                   [] { recording_service_answer_once(4, "ZYplot_model", 87); },
                   Trace{"4 ZYplot_model", "4 ZYplot_model", "8 ZYplot_model"},
                   "not finished: the old queue " + REMOVED + "; the new one, " + PIPE_NEW +
                       ", could not be created (" + status_text(87) +
                       "); the old one was made again as " + PIPE_OLD +
                       " (disabled and started as it was).",
                   false, 1, 1},
        FinishCase{"BothRefused", pipe_record,
                   [] { recording_service_answer(4, "ZYplot_model", 87); },
                   Trace{"4 ZYplot_model", "4 ZYplot_model"},
                   "not finished: the old queue " + REMOVED + "; the new one, " + PIPE_NEW +
                       ", could not be created (" + status_text(87) + "), nor the old one, " +
                       PIPE_OLD + ", made again (" + status_text(87) +
                       "): the queue is LOST. Its record stays, and the next run tries again.",
                   true, 0, 1},
        // Cut short after 4, 22 or 8: the new one is put in service; its
        // node in either form and any case.
        FinishCase{
            "NewQueueThere", pipe_record,
            [] { know_queue(QUEUE_KIND_PIPE, "\\\\new\\ZYplot_model", SWITCH_OFF, SWITCH_OFF); },
            Trace{"12 ZYplot_model", "12 ZYplot_model", "22 ZYplot_model", "8 ZYplot_model"},
            "finished: the old queue, " + PIPE_OLD + ", " + REMOVED + "; the new one, " + PIPE_NEW +
                ", had been created, and is put in service now.",
            false, 1, 0},
        FinishCase{"NewQueueThatWillNotStart", pipe_record,
                   [] {
                       // Enabled already, yet 22 is called again before 8 fails with 5. The
                       // replacement still counts as finished and its record goes, because the new
                       // queue exists; only the line tells that it did not start.
                       know_queue(QUEUE_KIND_PIPE, "ZYplot_model@NEW", SWITCH_ON, SWITCH_OFF);
                       recording_service_answer(8, "ZYplot_model", 5);
                   },
                   Trace{"12 ZYplot_model", "12 ZYplot_model", "22 ZYplot_model", "8 ZYplot_model"},
                   "finished: the old queue, " + PIPE_OLD + ", " + REMOVED + "; the new one, " +
                       PIPE_NEW +
                       ", had been created, but it could not be put in service: enabled and "
                       "not started (" +
                       status_text(5) + ").",
                   false, 1, 0},
        // Cut short after 23 or 6: the old one is put back as it was.
        FinishCase{"OldQueueThere", pipe_record,
                   [] { know_queue(QUEUE_KIND_PIPE, "ZYplot_model@old", SWITCH_OFF, SWITCH_OFF); },
                   Trace{"12 ZYplot_model", "12 ZYplot_model", "8 ZYplot_model"},
                   "not replaced: the old queue, " + PIPE_OLD +
                       ", had not been removed yet; it is put back in service (disabled and "
                       "started as it was), and the jobs that were waiting in it may have been "
                       "removed. It was to become " +
                       PIPE_NEW + ".",
                   false, 1, 0},
        FinishCase{"OldQueueThereItsStateNotAllSaid", pipe_record_started_not_said,
                   [] { know_queue(QUEUE_KIND_PIPE, "ZYplot_model@old", SWITCH_OFF, SWITCH_OFF); },
                   Trace{"12 ZYplot_model", "12 ZYplot_model", "8 ZYplot_model"},
                   "not replaced: the old queue, " + PIPE_OLD +
                       ", had not been removed yet; it is put back in service (disabled and "
                       "started; the batch service had not said how it was), and the jobs that "
                       "were waiting in it may have been removed. It was to become " +
                       PIPE_NEW + ".",
                   false, 1, 0},
        FinishCase{
            "OldLocalQueueThere", local_record,
            [] { know_queue(QUEUE_KIND_BATCH, "CMD=C:\\OLD\\CMD.EXE", SWITCH_OFF, SWITCH_ON); },
            Trace{"12 ZYplot_model", "12 ZYplot_model", "22 ZYplot_model", "8 ZYplot_model"},
            "not replaced: the old queue, a local batch queue (cmd=c:\\old\\cmd.exe), had "
            "not been removed yet; it is put back in service (enabled and started as it "
            "was), and the jobs that were waiting in it may have been removed. It was to "
            "become a local batch queue.",
            false, 1, 0},
        FinishCase{"SomeoneElsesQueue", pipe_record,
                   [] { know_queue(QUEUE_KIND_PIPE, "ZYplot_model@OTHER", SWITCH_ON, SWITCH_ON); },
                   Trace{"12 ZYplot_model", "12 ZYplot_model"},
                   "left as it is: it is now a pipe queue to ZYplot_model@OTHER, neither the new "
                   "queue that was to be made (" +
                       PIPE_NEW + ") nor the old one (" + PIPE_OLD + "); its record is dropped.",
                   false, 0, 0},
        FinishCase{"QueueNotDescribed", pipe_record,
                   [] {
                       // This would match the new queue, but the sizing call succeeds and the
                       // fetching call answers 31, so recovery cannot tell which queue it is. It
                       // then changes nothing and keeps the record.
                       know_queue(QUEUE_KIND_PIPE, "ZYplot_model@NEW", SWITCH_ON, SWITCH_ON);
                       recording_service_fetch_answer(31);
                   },
                   Trace{"12 ZYplot_model", "12 ZYplot_model"},
                   "not finished: the queue exists, but the batch service could not describe it "
                   "(" +
                       status_text(31) + "), so it is not known whether it is the old queue, " +
                       PIPE_OLD + ", or the new one, " + PIPE_NEW +
                       ". Its record stays, and the next run tries again.",
                   true, 0, 1},
        // Cut short while the record was written: nothing was touched.
        FinishCase{"RecordCutShort", pipe_record,
                   [] {
                       HKEY key;
                       RegOpenKeyExA(HKEY_LOCAL_MACHINE, RECORD_KEY.c_str(), 0, KEY_SET_VALUE,
                                     &key);
                       // Complete is the last value written, so without it the run cannot have
                       // touched the queue yet: no service call is needed and the record can go.
                       RegDeleteValueA(key, "Complete");
                       RegCloseKey(key);
                   },
                   Trace{},
                   "nothing to finish: the run was cut short while it wrote its record, before "
                   "it touched the queue; the record is dropped.",
                   false, 0, 0},
        FinishCase{"RecordChangedByHand", pipe_record,
                   [] {
                       HKEY key;
                       RegOpenKeyExA(HKEY_LOCAL_MACHINE, RECORD_KEY.c_str(), 0, KEY_SET_VALUE,
                                     &key);
                       // Complete is still present, so the queue may have been touched, but what
                       // it was can no longer be read in full. Recovery makes no call, keeps the
                       // record and names its key for someone to remove by hand.
                       RegDeleteValueA(key, "Old Entry");
                       RegCloseKey(key);
                   },
                   Trace{},
                   "not finished: its record HKLM\\" + RECORD_KEY +
                       " cannot be read: its value \"Old Entry\" is missing. It stays; remove it "
                       "once the queue is as it should be.",
                   true, 0, 1}),
    [](const ::testing::TestParamInfo<FinishCase> &info) { return std::string(info.param.name); });

// A queue lost twice is tried again by the next run, from the same record.
TEST_F(ReplacementRecovery, ALostQueueIsTriedAgainByTheNextRun)
{
    ASSERT_EQ(write_replacement_record(pipe_record()), 0);
    // Holds for every creation, the new queue's and the old one's, so the first run ends with the
    // queue lost.
    recording_service_answer(4, "ZYplot_model", 87);
    static RecoveryReport report;
    finish_replacements(&report);
    EXPECT_TRUE(key_exists(RECORD_KEY));

    // A fresh install drops the set answer and the calls recorded so far, so the trace below is
    // the second run's alone. It knows no queue, which matches the loss.
    recording_service_install();
    finish_replacements(&report);
    EXPECT_EQ(recording_service_trace(),
              (Trace{"4 ZYplot_model", "22 ZYplot_model", "8 ZYplot_model"}));
    EXPECT_FALSE(key_exists(REPLACEMENTS_KEY));
    EXPECT_EQ(report.not_done, 0);
}

// Listing gives a line for each completed record, readable or not, passes over one that is still
// being written, and leaves the finishing to a later run.
TEST_F(ReplacementRecovery, ListingTellsWhatTheRecordsSayAndCallsNothing)
{
    ASSERT_EQ(write_replacement_record(pipe_record()), 0);
    ReplacementRecord other = local_record();
    copy_text(other.queue, sizeof other.queue, "ZYreport");
    ASSERT_EQ(write_replacement_record(other), 0);
    copy_text(other.queue, sizeof other.queue, "ZYarchival");
    ASSERT_EQ(write_replacement_record(other), 0);
    // Puts a text where a number belongs. Complete is still there, so the record is unreadable,
    // not partial.
    set_string(std::string(REPLACEMENTS_KEY) + "\\ZYarchival", "Old Kind", "x");
    // Without Complete it counts as partial. Listing may happen beside a run that is just writing
    // this record, so it gets no line and its key must survive.
    create_key(std::string(REPLACEMENTS_KEY) + "\\ZYplot");  // being written now

    static RecoveryReport report;
    describe_recorded_replacements(&report);

    EXPECT_TRUE(recording_service_calls().empty());
    std::vector<std::string> lines;
    for (int i = 0; i < report.count; i++)
        lines.push_back(std::string(report.lines[i].queue) + " " + report.lines[i].state + " " +
                        report.lines[i].text);
    // Expected in name order, not in the order written: ZYarchival was written last and stands
    // first.
    EXPECT_EQ(lines,
              (Trace{"ZYarchival unreadable its record cannot be read: its value \"Old Kind\" is "
                     "missing or not a number",
                     "ZYplot_model unfinished to become " + PIPE_NEW + ", was " + PIPE_OLD +
                         "; the next -apply, -sync or dialog finishes it, unless a run is "
                         "replacing it now",
                     "ZYreport unfinished to become a local batch queue, was a local batch "
                     "queue (cmd=c:\\old\\cmd.exe); the next -apply, -sync or dialog finishes "
                     "it, unless a run is replacing it now"}));
    EXPECT_TRUE(key_exists(std::string(REPLACEMENTS_KEY) + "\\ZYplot"));
}

TEST_F(ReplacementRecovery, WhatWasDoneIsOneBoxOrStandardOutputInABatchJob)
{
    static RecoveryReport report;
    finish_replacements(&report);
    EXPECT_EQ(report.count, 0);
    // A report with no lines shows nothing, so a start with nothing to recover stays silent.
    show_recovery_report(report, 0);
    EXPECT_TRUE(scripted_user_boxes().empty());

    ASSERT_EQ(write_replacement_record(pipe_record()), 0);
    finish_replacements(&report);
    // The heading, an empty line, then queue and text; the box and standard output carry the same
    // wording.
    const std::string text =
        std::string(RECOVERY_HEADING) + "\n\nZYplot_model: " + report.lines[0].text;
    show_recovery_report(report, 0);
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    const ShownBox &box = scripted_user_boxes()[0];
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.caption, "ZYN Queue Creation message");
    EXPECT_EQ(box.flags, (UINT)(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(box.text, text);

    // Set by hand while the lines stay as they are: the icon follows not_done, 0 giving
    // information and 1 a warning.
    report.not_done = 1;
    show_recovery_report(report, 0);
    ASSERT_EQ(scripted_user_boxes().size(), 2u);
    EXPECT_EQ(scripted_user_boxes()[1].flags, (UINT)(MB_OK | MB_ICONWARNING));

    testing::internal::CaptureStdout();
    // With 1 for a batch job the text goes to standard output, set off by one newline before and
    // two after, and the count of boxes stays at 2.
    show_recovery_report(report, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n" + text + "\n\n");
    EXPECT_EQ(scripted_user_boxes().size(), 2u);
}

}  // namespace
