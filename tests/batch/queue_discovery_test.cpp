// What the workstation already has: queue keys per product, the service's
// answer about one queue, and the machine scan built on it.
#include "batch/queue_discovery.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "batch/jobvex_binding.h"
#include "batch/machine_scan.h"
#include "batch/queue_key.h"
#include "batch/queue_record.h"
#include "common/system_calls.h"
#include "store/config_state.h"
#include "tests/batch/recording_service.h"
#include "tests/support/scratch_registry.h"
#include "tests/support/scripted_user.h"

namespace {

// Runs every case against the recording double and the scripted user on top of the scratch
// registry. Queue keys and the double's known queues are set up separately, so a case can give a
// queue a key without the service knowing it.
class QueueDiscovery : public ScratchRegistryTest {
protected:
    void SetUp() override
    {
        ScratchRegistryTest::SetUp();
        recording_service_install();
        scripted_user_install();
    }
    void TearDown() override
    {
        // jobvex_calls and the system calls are shared by the whole test program, so they are put
        // back after each case; otherwise the next fixture would still reach these doubles.
        restore_jobvex_calls();
        restore_system_calls();
        ScratchRegistryTest::TearDown();
    }
    // Makes the registry key alone. The double does not learn of the queue, which lets a test show
    // that an answer came from the registry.
    static void make_queue_key(const char *queue)
    {
        create_key(std::string(QUEUE_KEY_PREFIX) + queue);
    }

    // queue_info into a buffer that starts out as "untouched".
    int info(const char *queue, std::string *node)
    {
        // The starting text tells two outcomes apart: a node stored as "" and a buffer that
        // queue_info never wrote to.
        char buffer[NODE_NAME_SIZE] = "untouched";
        int result = queue_info(queue, buffer, sizeof buffer);
        *node = buffer;
        return result;
    }
};

}  // namespace

TEST_F(QueueDiscovery, AnyAndAllQueuesOfAProductFromTheirKeys)
{
    // With no key at all both questions get 0. ZY_Model has a single queue, so below one key turns
    // both answers to 1 together.
    EXPECT_EQ(product_has_any_queue(PRODUCT_MODEL), 0);
    EXPECT_EQ(product_has_all_queues(PRODUCT_MODEL), 0);
    make_queue_key("ZYmodel_builder");
    EXPECT_EQ(product_has_any_queue(PRODUCT_MODEL), 1);
    EXPECT_EQ(product_has_all_queues(PRODUCT_MODEL), 1);

    const char *projec[] = {"ZYcreate_model", "ZYcopy_model",   "ZYprojec_report", "ZYdelete_model",
                            "ZYarchival",     "ZYproject_data", "ZYreport"};
    // Seven of the product's eight queues: enough for "any", one short of "all".
    for (const char *queue : projec)
        make_queue_key(queue);
    EXPECT_EQ(product_has_any_queue(PRODUCT_PROJEC), 1);
    EXPECT_EQ(product_has_all_queues(PRODUCT_PROJEC), 0);  // ZY_TLprop is missing
    make_queue_key("ZY_TLprop");
    EXPECT_EQ(product_has_all_queues(PRODUCT_PROJEC), 1);

    // ZY_Report's only queue is the shared ZYreport, made above.
    EXPECT_EQ(product_has_all_queues(PRODUCT_REPORT), 1);
    EXPECT_EQ(product_has_any_queue(PRODUCT_SHELL), 0);
    // Nine queue keys exist by now, yet these codes still get 0. PRODUCT_ALL does not mean "some
    // product has a queue", and a code without queues of its own does not count as having all of
    // them.
    for (ProductCode code : {PRODUCT_ALL, ProductCode(7), PRODUCT_NONE}) {
        EXPECT_EQ(product_has_any_queue(code), 0);
        EXPECT_EQ(product_has_all_queues(code), 0);
    }
    EXPECT_TRUE(recording_service_calls().empty());  // the registry alone answers
}

TEST_F(QueueDiscovery, QueueInfoGivesTheNodeOfEachKindOfQueue)
{
    struct Case {
        const char *queue;
        int32_t kind;
        std::string entry;
        int result;
        std::string node;
    };
    // The node is the text after "@", or in the network form everything before the last backslash,
    // leading backslashes kept. The limit is 19 characters in either form: 2 backslashes plus 17
    // letters are stored, while 20 letters after "@" are refused.
    const Case cases[] = {
        {"ZYplot", QUEUE_KIND_BATCH, "cmd=C:\\windows\\system32\\cmd.exe", 1, ""},
        {"ZYhline", QUEUE_KIND_PIPE, "ZYhline@NODE", 1, "NODE"},
        {"ZYreport", QUEUE_KIND_PIPE, "\\\\NODE\\ZYreport", 1, "\\\\NODE"},
        {"ZYcreate_dwg", 7, "ZYcreate_dwg@OTHER", 1, "OTHER"},  // any kind but 1 is a pipe
        // The longest nodes a slot holds.
        {"ZYeqp_report", QUEUE_KIND_PIPE, "ZYeqp_report@" + std::string(19, 'L'), 1,
         std::string(19, 'L')},
        {"ZYloadeqp", QUEUE_KIND_PIPE, "\\\\" + std::string(17, 'L') + "\\ZYloadeqp", 1,
         "\\\\" + std::string(17, 'L')},
        // A destination of neither form, or one whose node does not fit: the
        // queue exists, its destination is unknown, and nothing is stored cut.
        {"ZYdraw_label", QUEUE_KIND_PIPE, "ZYdraw_label", QUEUE_DESTINATION_UNKNOWN, ""},
        {"ZYisoplot", QUEUE_KIND_PIPE, "ZYisoplot@" + std::string(20, 'L'),
         QUEUE_DESTINATION_UNKNOWN, ""},
    };
    // The queues pile up in the double from case to case, so each case uses a queue name of its
    // own.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.queue);
        recording_service_know(c.queue, c.kind, c.entry);
        std::string node;
        EXPECT_EQ(info(c.queue, &node), c.result);
        // Where no node can be given, "" is expected and not "untouched": once the queue is found
        // to exist, the buffer is cleared even if the destination stays unknown.
        EXPECT_EQ(node, c.node);
    }
}

TEST_F(QueueDiscovery, QueueInfoSizesThenFetchesTheAnswer)
{
    recording_service_know("ZYhline", QUEUE_KIND_PIPE, "ZYhline@NODE");
    std::string node;
    ASSERT_EQ(info("ZYhline", &node), 1);
    const std::vector<ServiceCall> &calls = recording_service_calls();
    // Fatal on purpose, because the lines below index both calls.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].null_buffer);
    EXPECT_EQ(calls[0].size, 0u);
    EXPECT_FALSE(calls[1].null_buffer);
    // The fetch must pass exactly the size that the sizing call reported: the record, a list of
    // two pointers, and 12 characters plus a terminator for the entry. The queue was made known
    // without a text field or entry name, so nothing else is added.
    EXPECT_EQ(calls[1].size, sizeof(QueueRecord) + 2 * sizeof(char *) + strlen("ZYhline@NODE") + 1);
}

TEST_F(QueueDiscovery, EveryFailureOfTheQueryIsNoSuchQueue)
{
    std::string node;
    EXPECT_EQ(info("ZYunknown", &node), 0);  // the service does not know it
    // Unlike an unknown destination, a failed query leaves the caller's buffer as it was.
    EXPECT_EQ(node, "untouched");

    recording_service_know("ZYhline", QUEUE_KIND_PIPE, "ZYhline@NODE");
    recording_service_answer(12, "ZYhline", 0);
    // Sizing still works for this known queue; only the second call fails, with 31. A failure that
    // late must look the same to the caller as a queue that was never there.
    recording_service_fetch_answer(31);
    EXPECT_EQ(info("ZYhline", &node), 0);
    EXPECT_EQ(node, "untouched");
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST_F(QueueDiscovery, MachineScanFillsTheSnapshotProductByProduct)
{
    // Batch queues run locally and so have no node, which makes "" the right answer for each of
    // them.
    const char *design[] = {"ZYapproval_mgr", "ZYdb_verify", "ZYdesign_checks", "ZYpid_report"};
    for (const char *queue : design)
        recording_service_know(queue, QUEUE_KIND_BATCH, "cmd=c:\\cmd.exe");
    recording_service_know("ZYreport", QUEUE_KIND_PIPE, "ZYreport@A");
    // The next two destinations are written in different forms but both yield the node \\B, since
    // the "@" form keeps backslashes that are part of the node.
    recording_service_know("ZYclash_server", QUEUE_KIND_PIPE, "\\\\B\\ZYclash_server");
    recording_service_know("ZYclash_checker", QUEUE_KIND_PIPE, "ZYclash_checker@\\\\B");
    recording_service_know("ZYdraw_label", QUEUE_KIND_PIPE, "ZYdraw_label@DRAWNODE");
    recording_service_know("ZYmodel_builder", QUEUE_KIND_PIPE, "ZYmodel_builder@M");
    // These two nodes differ in case alone, and they belong to the same product, for the
    // comparison of nodes checked further down.
    recording_service_know("ZYloadeqp", QUEUE_KIND_PIPE, "ZYloadeqp@node");
    recording_service_know("ZYeqp_report", QUEUE_KIND_PIPE, "ZYeqp_report@NODE");
    // What an earlier scan left must not survive.
    machine_snapshot[product_index(PRODUCT_SHELL)].exists[1] = 1;

    scan_machine_queues();

    // Each transfer below overwrites these arrays with one product's part of the snapshot. Slot 0
    // speaks for the product as a whole, and slots from 1 up follow its queues in scan order.
    NodeSlots nodes;
    int32_t overwrite[MAX_QUEUE_SLOTS];
    int32_t exists[MAX_QUEUE_SLOTS];
    // ZY_Clash: nodes differ, so no common node; one queue is enough for slot 0.
    transfer_machine_snapshot(CONFIG_LOAD, PRODUCT_CLASH, nodes, overwrite, exists);
    EXPECT_STREQ(nodes[0], "");
    EXPECT_STREQ(nodes[1], "A");
    EXPECT_STREQ(nodes[2], "\\\\B");
    EXPECT_STREQ(nodes[3], "\\\\B");
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(exists[k], 1) << k;
        EXPECT_EQ(overwrite[k], 1) << k;
    }
    // The shared queue is asked about again for ZY_Projec and ZY_Report.
    transfer_machine_snapshot(CONFIG_LOAD, PRODUCT_PROJEC, nodes, overwrite, exists);
    // ZYreport is the seventh queue of ZY_Projec, hence slot 7. Slot 0 says the product exists on
    // the strength of such a queue, although ZYcreate_model in slot 1 is missing.
    EXPECT_STREQ(nodes[7], "A");
    EXPECT_EQ(exists[0], 1);
    EXPECT_EQ(exists[1], 0);
    transfer_machine_snapshot(CONFIG_LOAD, PRODUCT_REPORT, nodes, overwrite, exists);
    EXPECT_STREQ(nodes[0], "A");
    // ZY_Design: four local batch queues.
    transfer_machine_snapshot(CONFIG_LOAD, PRODUCT_DESIGN, nodes, overwrite, exists);
    for (int k = 0; k < 5; k++) {
        EXPECT_STREQ(nodes[k], "") << k;
        EXPECT_EQ(exists[k], 1) << k;
    }
    transfer_machine_snapshot(CONFIG_LOAD, PRODUCT_DRAW, nodes, overwrite, exists);
    // ZYdraw_label is the fourth queue of ZY_Draw and the only one known. One node among missing
    // queues does not become the common node, so slot 0 stays empty.
    EXPECT_STREQ(nodes[4], "DRAWNODE");
    EXPECT_STREQ(nodes[0], "");
    EXPECT_EQ(exists[1], 0);
    transfer_machine_snapshot(CONFIG_LOAD, PRODUCT_MODEL, nodes, overwrite, exists);
    EXPECT_STREQ(nodes[0], "M");
    EXPECT_EQ(exists[0], 1);
    // Nodes are compared case-sensitively.
    transfer_machine_snapshot(CONFIG_LOAD, PRODUCT_EQP, nodes, overwrite, exists);
    EXPECT_STREQ(nodes[0], "");
    transfer_machine_snapshot(CONFIG_LOAD, PRODUCT_SHELL, nodes, overwrite, exists);
    // Slot 1 was set to 1 before the scan and must read 0 now, which shows that the scan clears
    // flags for queues it does not find.
    EXPECT_EQ(exists[0], 0);
    EXPECT_EQ(exists[1], 0);

    // One sizing call per queue of every product, shared queues included, in
    // the scan's product order.
    std::vector<std::string> asked;
    // A known queue causes two queries and an unknown one only the first. Counting just the calls
    // with a null buffer gives one entry per question in both cases.
    for (const ServiceCall &call : recording_service_calls()) {
        if (call.null_buffer)
            asked.push_back(call.queue);
    }
    // ZYreport stands here three times and ZYarchival twice: the scan does not reuse an answer
    // from one product for the next.
    const std::vector<std::string> expected = {
        "ZYreport",        "ZYclash_server",  "ZYclash_checker", "ZYapproval_mgr",
        "ZYdb_verify",     "ZYdesign_checks", "ZYpid_report",    "ZYhline",
        "ZYplot",          "ZYcreate_dwg",    "ZYdraw_label",    "ZYreference",
        "ZYloadeqp",       "ZYeqp_report",    "ZYisoplot",       "ZYisocreate",
        "ZYmodel_builder", "ZYcreate_model",  "ZYcopy_model",    "ZYprojec_report",
        "ZYdelete_model",  "ZYarchival",      "ZYproject_data",  "ZYreport",
        "ZY_TLprop",       "ZYreport",        "ZYlabel_builder", "ZYlabel_sender",
        "ZYplot_model",    "ZYN2DQUEUE",      "ZYarchival"};
    EXPECT_EQ(asked, expected);
}
