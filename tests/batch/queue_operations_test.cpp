// Creating and removing queues: what reaches the service, in what order, and
// the access-denied latches.
#include "batch/queue_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/jobvex_binding.h"
#include "batch/queue_record.h"
#include "common/system_calls.h"
#include "tests/batch/recording_service.h"
#include "tests/support/remote_registry_double.h"
#include "tests/support/scratch_registry.h"
#include "tests/support/scripted_user.h"

namespace {

// Serves for call traces, probed machines and entry lists alike, since all of them are compared as
// ordered lists of text.
typedef std::vector<std::string> Trace;

// Both kinds of queue must show this same text, down to the spaces before the line breaks.
const char ACCESS_ERROR[] =
    "KELVORA access error. \nYou do not have privileges to manage queues. \nQueues cannot be "
    "Created";
// Passed to the service whole, while the part before "=" also goes into the record as the entry
// name "cmd".
const char ENTRY[] = "cmd=C:\\windows\\system32\\cmd.exe";

// Sets up three doubles: the service, the user's message boxes, and remote registries in which
// only NODE answers. Cases that need other answers install a double again themselves.
class QueueOperations : public ScratchRegistryTest {
protected:
    void SetUp() override
    {
        ScratchRegistryTest::SetUp();
        recording_service_install();
        scripted_user_install();
        remote_registry_install({"NODE"});
        // The latches are globals that outlive a case. One left at 1 would keep later creations of
        // that kind from reaching the service.
        pipe_denied_latch = 0;
        batch_denied_latch = 0;
    }
    void TearDown() override
    {
        restore_jobvex_calls();
        restore_system_calls();
        ScratchRegistryTest::TearDown();
    }
};

// Words 0, 9, 16 and 17 are pointers; every word not named must be 0.
void expect_zero_words_except(const ServiceCall &call, std::vector<int> named)
{
    // Checks the words that no test names, so a field filled by mistake or left unset shows up.
    // Pointer words have to be named because their values change from run to run; the texts behind
    // them are compared instead.
    for (int word = 0; word < 19; word++) {
        bool is_named = false;
        for (int n : named)
            is_named = is_named || n == word;
        if (!is_named) {
            EXPECT_EQ(call.words[word], 0u) << "word " << word;
        }
    }
}

}  // namespace

TEST_F(QueueOperations, PipeQueueRecordAndCallsInOrder)
{
    EXPECT_EQ(create_pipe_queue("ZYplot", QUEUE_SETTING, "NODE"), 0);

    // The numbers are the ordinals of create, enable and start, in that order. The extra
    // parentheses are needed because the macro would otherwise split its arguments at the commas
    // inside the braces.
    EXPECT_EQ(recording_service_trace(), (Trace{"4 ZYplot", "22 ZYplot", "8 ZYplot"}));
    const ServiceCall &call = recording_service_calls()[0];
    EXPECT_EQ(call.record_name, "ZYplot");
    // Word 1 is 2 for a pipe queue and 1 for a batch queue.
    EXPECT_EQ(call.words[1], 2u);
    EXPECT_EQ(call.words[3], 16u);
    EXPECT_EQ(call.words[7], 80000000u);
    EXPECT_EQ(call.text_field, " ");
    EXPECT_EQ(call.entries, (Trace{"\\\\NODE\\ZYplot"}));
    // A pipe queue has no entry name, so this pointer stays null; the batch record below does fill
    // it.
    EXPECT_EQ(call.words[17], 0u);
    expect_zero_words_except(call, {0, 1, 3, 7, 9, 16});
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST_F(QueueOperations, BatchQueueRecordNamesTheInterpreterEntry)
{
    EXPECT_EQ(create_batch_queue("ZYreport", QUEUE_SETTING, ENTRY), 0);

    EXPECT_EQ(recording_service_trace(), (Trace{"4 ZYreport", "22 ZYreport", "8 ZYreport"}));
    const ServiceCall &call = recording_service_calls()[0];
    EXPECT_EQ(call.record_name, "ZYreport");
    EXPECT_EQ(call.words[1], 1u);
    EXPECT_EQ(call.words[3], 16u);
    EXPECT_EQ(call.words[7], 80000000u);
    EXPECT_EQ(call.text_field, " ");
    EXPECT_EQ(call.entries, (Trace{ENTRY}));
    EXPECT_EQ(call.entry_name, "cmd");
    expect_zero_words_except(call, {0, 1, 3, 7, 9, 16, 17});
    // A batch queue has no destination machine, so nothing may be probed.
    EXPECT_TRUE(remote_registry_probes().empty());
}

TEST_F(QueueOperations, ProbeOfTheNodesRegistryChoosesTheDestinationForm)
{
    struct Case {
        const char *node;
        const char *probe;
        const char *destination;
    };
    // If the node's registry answers, the destination is the network form, otherwise "queue@node".
    // The lookup ignores case, but the destination keeps the caller's spelling. For the "@" form
    // leading backslashes are dropped: \\FAR becomes ZYplot@FAR.
    const Case cases[] = {
        {"NODE", "\\\\NODE", "\\\\NODE\\ZYplot"},
        {"node", "\\\\node", "\\\\node\\ZYplot"},
        {"FAR", "\\\\FAR", "ZYplot@FAR"},
        // A node read back from a destination keeps its two backslashes;
        // they are not doubled.
        {"\\\\NODE", "\\\\NODE", "\\\\NODE\\ZYplot"},
        {"\\\\FAR", "\\\\FAR", "ZYplot@FAR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node);
        // Both doubles start afresh for each case, so that exactly one probe and one creation can
        // be expected.
        recording_service_install();
        remote_registry_install({"NODE"});
        EXPECT_EQ(create_pipe_queue("ZYplot", QUEUE_SETTING, c.node), 0);
        EXPECT_EQ(remote_registry_probes(), (Trace{c.probe}));
        ASSERT_EQ(recording_service_creations().size(), 1u);
        EXPECT_EQ(recording_service_creations()[0].entries, (Trace{c.destination}));
    }
}

TEST_F(QueueOperations, SuccessIsReportedWhateverEnableAndStartAnswer)
{
    // Enable and start are both made to fail. The queue has been created by then, so the result
    // stays 0, and a failed enable does not keep start from being called.
    recording_service_answer(22, 5);
    recording_service_answer(8, 1);
    EXPECT_EQ(create_pipe_queue("ZYplot", QUEUE_SETTING, "NODE"), 0);
    EXPECT_EQ(create_batch_queue("ZYhline", QUEUE_SETTING, ENTRY), 0);
    EXPECT_EQ(recording_service_trace(),
              (Trace{"4 ZYplot", "22 ZYplot", "8 ZYplot", "4 ZYhline", "22 ZYhline", "8 ZYhline"}));
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST_F(QueueOperations, OtherRefusalsAreSilentAndSetNoLatch)
{
    // None of these is 5, the access-denied status. The caller gets 1 whatever the status was, and
    // a refused creation is not followed by enable or start.
    for (LONG status : {1L, 2L, 122L, -1L, 1157L}) {
        SCOPED_TRACE(status);
        recording_service_install();
        recording_service_answer(4, status);
        EXPECT_EQ(create_pipe_queue("ZYplot", QUEUE_SETTING, "NODE"), 1);
        EXPECT_EQ(create_batch_queue("ZYhline", QUEUE_SETTING, ENTRY), 1);
        EXPECT_EQ(recording_service_trace(), (Trace{"4 ZYplot", "4 ZYhline"}));
    }
    // Ten refusals, five of each kind, have left both latches open.
    EXPECT_EQ(pipe_denied_latch, 0);
    EXPECT_EQ(batch_denied_latch, 0);
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST_F(QueueOperations, AccessDeniedLatchesEachKindOnItsOwnAndWarnsOncePerKind)
{
    recording_service_answer(4, 5);

    EXPECT_EQ(create_pipe_queue("ZYplot", QUEUE_SETTING, "NODE"), 1);
    // Fatal on purpose, because the box is indexed next.
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    const ShownBox &box = scripted_user_boxes()[0];
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.caption, "WARNING");
    EXPECT_EQ(box.text, ACCESS_ERROR);
    EXPECT_EQ(box.flags, (UINT)(MB_OK | MB_ICONWARNING));

    // Later pipe queues no longer reach the service, though the node is
    // still probed; batch queues still do, and warn once of their own.
    EXPECT_EQ(create_pipe_queue("ZYhline", QUEUE_SETTING, "NODE"), 1);
    // One probe for each of the two pipe attempts so far: the latch is consulted only after the
    // destination has been worked out.
    EXPECT_EQ(remote_registry_probes().size(), 2u);
    EXPECT_EQ(create_batch_queue("ZYcreate_dwg", QUEUE_SETTING, ENTRY), 1);
    EXPECT_EQ(create_batch_queue("ZYdraw_label", QUEUE_SETTING, ENTRY), 1);
    EXPECT_EQ(create_pipe_queue("ZYisoplot", QUEUE_SETTING, "FAR"), 1);
    // Removal is never held back.
    EXPECT_EQ(delete_queue("ZYplot"), 0);

    // Five creations were tried but only two reached the service, the first of each kind. The
    // three calls for ZYplot at the end are its removal.
    EXPECT_EQ(recording_service_trace(),
              (Trace{"4 ZYplot", "4 ZYcreate_dwg", "23 ZYplot", "6 ZYplot", "7 ZYplot"}));
    EXPECT_EQ(scripted_user_boxes().size(), 2u);
    EXPECT_EQ(scripted_user_boxes()[1].text, ACCESS_ERROR);
    EXPECT_EQ(pipe_denied_latch, 1);
    EXPECT_EQ(batch_denied_latch, 1);
}

TEST_F(QueueOperations, BatchDenialLeavesPipeQueuesAlone)
{
    // Only ZYhline is refused, so the pipe queue created next shows whether the batch latch holds
    // it back.
    recording_service_answer(4, "ZYhline", 5);
    EXPECT_EQ(create_batch_queue("ZYhline", QUEUE_SETTING, ENTRY), 1);
    EXPECT_EQ(create_pipe_queue("ZYplot", QUEUE_SETTING, "NODE"), 0);
    EXPECT_EQ(pipe_denied_latch, 0);
    EXPECT_EQ(scripted_user_boxes().size(), 1u);
}

TEST_F(QueueOperations, RemovalCallsAllThreeAndAnswersWithTheLast)
{
    struct Case {
        LONG disable, purge, remove;
    };
    // In the second case disable and purge fail, yet removal goes on and the answer is 0. Unlike
    // creation, the last status comes back unchanged, so 2 and -1 are passed on as they are.
    for (const Case &c : {Case{0, 0, 0}, Case{5, 2, 0}, Case{0, 0, 2}, Case{0, 0, -1}}) {
        SCOPED_TRACE(c.remove);
        recording_service_install();
        recording_service_answer(23, c.disable);
        recording_service_answer(6, c.purge);
        recording_service_answer(7, c.remove);
        EXPECT_EQ(delete_queue("ZYreport"), c.remove);
        EXPECT_EQ(recording_service_trace(), (Trace{"23 ZYreport", "6 ZYreport", "7 ZYreport"}));
    }
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST_F(QueueOperations, DestinationThatCannotBeBuiltIsRefusedBeforeTheService)
{
    // In the "@" form this needs 60 + 1 + 3 = 64 characters and a terminator, more than a
    // destination may take. The empty node in the next call names no machine at all. In both cases
    // no service call may be made.
    const std::string long_queue(60, 'q');
    EXPECT_EQ(create_pipe_queue(long_queue.c_str(), QUEUE_SETTING, "FAR"), 1);
    EXPECT_EQ(create_pipe_queue("ZYplot", QUEUE_SETTING, ""), 1);
    EXPECT_TRUE(recording_service_calls().empty());
}
