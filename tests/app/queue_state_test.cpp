// Whether a queue is as queue.lst asks: one queue against its node, a
// workstation whose products share queues, and the work list -sync makes of
// the states: states in, requests out, without the batch service.
#include "app/queue_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/queue_sync.h"
#include "batch/work_list.h"

namespace {

// Every field not passed in stays zero, so a queue built here is in service and its destination
// text is empty. The tests use two shapes: batch 1 with an empty node for a local queue, and batch
// 0 with a node for a pipe queue.
QueueSeen seen_queue(int exists, int known, int batch, const char *node)
{
    QueueSeen seen = {};
    seen.exists = exists;
    seen.known = known;
    seen.batch = batch;
    snprintf(seen.node, sizeof seen.node, "%s", node);
    return seen;
}

// Takes the queue by value and returns the changed copy, so the shared constants local and pipe
// keep their in-service form when a table row wraps them in this call.
QueueSeen out_of_service(QueueSeen seen, int disabled, int stopped)
{
    seen.disabled = disabled;
    seen.stopped = stopped;
    return seen;
}

// The slot of the queue in the product's catalogue entry.
int slot_of(ProductCode code, const char *queue)
{
    const ProductEntry &entry = ProductCatalogue[product_index(code)];
    // Slots count from 1, which leaves 0 free as the answer when the queue is not found.
    for (int k = 1; k < entry.entry_count; k++) {
        if (strcmp(entry.queue_names[k], queue) == 0)
            return k;
    }
    // This marks the test as failed without ending it; the caller goes on with slot 0, which has()
    // and this search never use for a queue.
    ADD_FAILURE() << queue << " is no queue of " << entry.display_name;
    return 0;
}

// A workstation where every product's queues are seen as this one queue is.
struct Workstation {
    // Indexed by product_index(code), not by the product code itself; wanted and seen inside it
    // are indexed by catalogue slot.
    ProductQueues products[PRODUCT_COUNT];
    // Holds the outcome of the last judge_queues() call, or what a test wrote by hand. Changing
    // products does not update it.
    QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS];

    // Installed, and named by queue.lst unless said otherwise.
    void install(ProductCode code, int named = 1)
    {
        products[product_index(code)].installed = 1;
        // With named 0 the product is installed but queue.lst has no section for it, so its queues
        // are judged as if nothing were asked of them.
        products[product_index(code)].named = named;
    }
    // Sets what queue.lst asks for and nothing else: the product may be uninstalled or unnamed,
    // which lets a test show that such a node is ignored. An empty node asks for a local queue.
    // The text is stored as written, so a form such as \\srv1 reaches the comparison unchanged.
    void want(ProductCode code, const char *queue, const char *node)
    {
        snprintf(products[product_index(code)].wanted[slot_of(code, queue)], NODE_NAME_SIZE, "%s",
                 node);
    }
    // The queue as the workstation has it, under every product that has it.
    void has(const char *queue, const QueueSeen &seen)
    {
        // Goes through the whole catalogue and not just the installed products, because a shared
        // queue is one queue on the machine. ZYreport, for instance, is written under ZY_Clash,
        // ZY_Projec and ZY_Report alike, and stays right when a test later uninstalls one of them.
        for (int i = 0; i < PRODUCT_COUNT; i++) {
            const ProductEntry &entry = ProductCatalogue[i];
            for (int k = 1; k < entry.entry_count; k++) {
                if (strcmp(entry.queue_names[k], queue) == 0)
                    products[i].seen[k] = seen;
            }
        }
    }
    // Reads the state left by the last judgement, so call judge_queues() again after want(), has()
    // or a change of installed, or the old word comes back.
    std::string state(ProductCode code, const char *queue)
    {
        // Returned as a std::string so that EXPECT_EQ compares the text and not two pointers.
        return queue_state_word(states[product_index(code)][slot_of(code, queue)]);
    }
};

}  // namespace

// The rows fix the order in which the answers win. A queue that does not exist is missing whatever
// else is known; then unknown nodes or an unknown destination give unknown; then a wrong
// destination gives differs; then a disabled or stopped queue is out of service; only after that
// does a pipe queue of an unnamed product count as unnamed. What is left is ok.
TEST(QueueState, OneQueueAgainstTheNodeQueueListGivesIt)
{
    const QueueSeen local = seen_queue(1, 1, 1, "");
    const QueueSeen pipe = seen_queue(1, 1, 0, "SRV1");
    const struct {
        const char *what;
        QueueSeen seen;
        const char *wanted;
        // Tells an empty wanted that asks for a local queue from one that is empty because
        // queue.lst's nodes could not be had: the same local queue is ok in the first case and
        // unknown in the second.
        QueueListNodes nodes;
        // With 0 the wanted node is not compared at all. A pipe to SRV1 gives unnamed even where
        // SRV1 stands in wanted, while a local queue is ok.
        int named;
        const char *state;
    } cases[] = {
        {"no queue key", seen_queue(0, 0, 0, ""), "SRV1", NODES_KNOWN, 1, "missing"},
        {"no queue key, nodes not known", seen_queue(0, 0, 0, ""), "", NODES_NOT_KNOWN, 0,
         "missing"},
        {"no queue key, product not named", seen_queue(0, 0, 0, ""), "", NODES_KNOWN, 0, "missing"},
        {"local, asked local", local, "", NODES_KNOWN, 1, "ok"},
        {"local, asked a pipe", local, "SRV1", NODES_KNOWN, 1, "differs"},
        {"pipe, asked local", pipe, "", NODES_KNOWN, 1, "differs"},
        {"queue@NODE form", pipe, "SRV1", NODES_KNOWN, 1, "ok"},
        {"\\\\NODE\\queue form", seen_queue(1, 1, 0, "\\\\SRV1"), "SRV1", NODES_KNOWN, 1, "ok"},
        {"node in another case", seen_queue(1, 1, 0, "\\\\srv1"), "Srv1", NODES_KNOWN, 1, "ok"},
        {"another node", seen_queue(1, 1, 0, "\\\\SRV1"), "SRV2", NODES_KNOWN, 1, "differs"},
        {"a node that begins the same", seen_queue(1, 1, 0, "SRV10"), "SRV1", NODES_KNOWN, 1,
         "differs"},
        {"destination not had", seen_queue(1, 0, 0, ""), "SRV1", NODES_KNOWN, 1, "unknown"},
        {"queue.lst's nodes not had", local, "", NODES_NOT_KNOWN, 1, "unknown"},
        // In service: words 4 and 5 of the service's answer.
        {"as asked, disabled", out_of_service(local, 1, 0), "", NODES_KNOWN, 1, "out of service"},
        {"as asked, stopped", out_of_service(pipe, 0, 1), "SRV1", NODES_KNOWN, 1, "out of service"},
        {"as asked, both", out_of_service(pipe, 1, 1), "srv1", NODES_KNOWN, 1, "out of service"},
        {"differs and disabled: replaced, not mended", out_of_service(local, 1, 1), "SRV1",
         NODES_KNOWN, 1, "differs"},
        {"disabled, nodes not known", out_of_service(local, 1, 0), "", NODES_NOT_KNOWN, 1,
         "unknown"},
        {"disabled, destination not had", out_of_service(seen_queue(1, 0, 0, ""), 1, 0), "",
         NODES_KNOWN, 1, "unknown"},
        // A product queue.lst does not name asks nothing of its queues.
        {"pipe, product not named", pipe, "", NODES_KNOWN, 0, "unnamed"},
        {"local, product not named", local, "", NODES_KNOWN, 0, "ok"},
        {"a node in a slot of an unnamed product counts for nothing", pipe, "SRV1", NODES_KNOWN, 0,
         "unnamed"},
        {"pipe, product not named, stopped", out_of_service(pipe, 0, 1), "", NODES_KNOWN, 0,
         "out of service"},
        {"local, product not named, disabled", out_of_service(local, 1, 0), "", NODES_KNOWN, 0,
         "out of service"},
        {"pipe, product not named, nodes not known", pipe, "", NODES_NOT_KNOWN, 0, "unknown"},
    };
    for (const auto &c : cases) {
        // Adds the row's name to a failure message, since every row fails at the same source line.
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(queue_state_word(queue_state(c.seen, c.wanted, c.nodes, c.named)), c.state);
    }
    // The words depend on the two service flags alone; a queue with neither flag gives an empty
    // text, not a null.
    EXPECT_STREQ(out_of_service_words(out_of_service(local, 1, 0)), "disabled");
    EXPECT_STREQ(out_of_service_words(out_of_service(local, 0, 1)), "stopped");
    EXPECT_STREQ(out_of_service_words(out_of_service(local, 1, 1)), "disabled and stopped");
    EXPECT_STREQ(out_of_service_words(local), "");
}

TEST(QueueState, ASharedQueueIsJudgedOnceAgainstTheFirstInstalledProductOfTheCreationPass)
{
    static Workstation station;
    // The object is static and so keeps its contents; this assignment zeroes products, nodes and
    // states before the test fills them.
    station = Workstation{};
    station.install(PRODUCT_CLASH);
    station.install(PRODUCT_PROJEC);
    station.install(PRODUCT_ZYN2D);
    // ZYreport: ZY_Clash comes before ZY_Projec; ZY_Report is not installed.
    station.want(PRODUCT_CLASH, "ZYreport", "SRV1");
    station.want(PRODUCT_PROJEC, "ZYreport", "SRV2");
    // ZY_Report is given a third node but never installed, so this must neither add to the
    // conflict nor give its slot a state other than "-".
    station.want(PRODUCT_REPORT, "ZYreport", "SRV3");
    // The queue already lies on SRV1, as ZY_Clash asks. Without the conflict check it would be ok,
    // so the result below shows that a conflict outranks a matching destination.
    station.has("ZYreport", seen_queue(1, 1, 0, "SRV1"));
    // ZYarchival: ZY_Projec comes before ZYN2D, which asks for the node it has.
    station.want(PRODUCT_PROJEC, "ZYarchival", "ARCH1");
    station.want(PRODUCT_ZYN2D, "ZYarchival", "ARCH2");
    station.has("ZYarchival", seen_queue(1, 1, 0, "\\\\ARCH2"));
    // ZYcopy_model belongs to ZY_Projec and is marked as not existing, for the plain missing
    // result further down.
    station.has("ZYcopy_model", seen_queue(0, 0, 0, ""));
    judge_queues(station.products, NODES_KNOWN, station.states);

    // ZY_Clash and ZY_Projec give ZYreport two nodes, ZY_Projec and ZYN2D
    // ZYarchival: both are in conflict, under each product that has them.
    EXPECT_EQ(station.state(PRODUCT_CLASH, "ZYreport"), "conflict");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYreport"), "conflict");
    EXPECT_EQ(station.state(PRODUCT_REPORT, "ZYreport"), "-");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYarchival"), "conflict");
    EXPECT_EQ(station.state(PRODUCT_ZYN2D, "ZYarchival"), "conflict");
    // Without the conflicts, each is judged against the first product's node.
    station.want(PRODUCT_PROJEC, "ZYreport", "\\\\srv1");
    // Both products now ask for ARCH1 while the queue is on ARCH2. The conflict is gone and the
    // state is differs under both, although ZYN2D's earlier node was the one the queue has.
    station.want(PRODUCT_ZYN2D, "ZYarchival", "ARCH1");
    // Judging again overwrites the earlier conflict states, so the same arrays can be used for
    // several rounds.
    judge_queues(station.products, NODES_KNOWN, station.states);
    EXPECT_EQ(station.state(PRODUCT_CLASH, "ZYreport"), "ok");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYreport"), "ok");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYarchival"), "differs");
    EXPECT_EQ(station.state(PRODUCT_ZYN2D, "ZYarchival"), "differs");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYcopy_model"), "missing");
    // ZY_Model was never installed, so its slot reads "-" and not missing, although its queue does
    // not exist either.
    EXPECT_EQ(station.state(PRODUCT_MODEL, "ZYmodel_builder"), "-");

    // Without ZY_Clash, ZY_Projec is the first that creates ZYreport.
    station.products[product_index(PRODUCT_CLASH)].installed = 0;
    // ZY_Projec is now the only installed product with ZYreport. Its SRV2 is compared with the
    // SRV1 the queue has, which gives differs, and ZY_Clash's slot goes back to "-" instead of
    // keeping its former ok.
    station.want(PRODUCT_PROJEC, "ZYreport", "SRV2");
    judge_queues(station.products, NODES_KNOWN, station.states);
    EXPECT_EQ(station.state(PRODUCT_CLASH, "ZYreport"), "-");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYreport"), "differs");
}

namespace {

// A request as the table gives it; detail is how its words begin.
struct Request {
    ProductCode product;
    const char *queue;
    RequestAction action;
    // The node the request carries: empty for a local queue, and for a request to leave a queue
    // still the node queue.lst gave, as in the unknown row.
    const char *node;
    // Not only for REQUEST_LEAVE: a queue that is put in service also carries a reason when it
    // would be unnamed afterwards.
    LeaveReason reason;
    const char *out_of_service;  // null: not to be put in service
    const char *detail;
};

// Compares the list in order, entry by entry, so a right set of requests in the wrong order fails
// too.
void expect_requests(const WorkList &list, const std::vector<Request> &expected)
{
    // ASSERT_EQ leaves this helper at once, which keeps the loop from reading past the end of
    // expected when the counts differ. The calling test itself goes on.
    ASSERT_EQ(list.count, (int)expected.size());
    for (int i = 0; i < list.count; i++) {
        const QueueRequest &got = list.requests[i];
        const Request &want = expected[i];
        SCOPED_TRACE(std::to_string(i) + " " + want.queue);
        EXPECT_EQ(got.product, want.product);
        EXPECT_STREQ(got.queue, want.queue);
        EXPECT_EQ(got.action, want.action);
        EXPECT_STREQ(got.node, want.node);
        EXPECT_EQ(got.reason, want.reason);
        // A null leaves the field unchecked instead of asking for an empty one.
        if (want.out_of_service != nullptr) {
            EXPECT_STREQ(got.out_of_service, want.out_of_service);
        }
        // rfind with position 0 can match only at the start, so this is a test for a prefix. An
        // empty detail in the table matches whatever the request says.
        EXPECT_EQ(std::string(got.detail).rfind(want.detail, 0), 0u) << got.detail;
    }
}

// The same words are expected for a queue that is left and for one put in service that would still
// be unnamed; only the action differs.
const char NOT_NAMED[] =
    "queue.lst does not name its product ZY_Shell (no line under [ZY_Shell "
    "Queues]), and an existing queue is only replaced as queue.lst asks";
// Used when queue_list_absent is set: without the file no product can be named, so the text blames
// the missing file and not a missing section.
const char NO_FILE[] =
    "there is no queue.lst to give its node, and an existing queue is only "
    "replaced as queue.lst asks";

}  // namespace

// One queue in each state, the only queue of ZY_Shell: what -sync asks of
// it. A named product's section alone replaces a queue; a missing one is
// created whatever the file; what is out of service is put back, and said
// to be left when it would still be unnamed once in service.
TEST(SyncPlan, EachStateMakesItsRequest)
{
    const QueueSeen local = seen_queue(1, 1, 1, "");
    const QueueSeen pipe = seen_queue(1, 1, 0, "OLD");
    // A queue that exists but whose destination was not had. The destination text holds the
    // explanation, and the plan is expected to quote it: "its destination is " followed by
    // "unknown: why".
    QueueSeen undescribed = seen_queue(1, 0, 0, "");
    snprintf(undescribed.destination, sizeof undescribed.destination, "unknown: why");
    const struct {
        const char *what;
        int installed, named;
        const char *wanted;
        QueueSeen seen;
        // Given by hand and not worked out from seen, so a failure here lies in plan_sync() and
        // not in judge_queues().
        QueueState state;
        // Decides between two reasons for the same unnamed pipe queue: 0 gives
        // LEAVE_PRODUCT_NOT_NAMED, 1 gives LEAVE_NO_QUEUE_LIST. It does not hold back the creation
        // of a missing queue.
        int queue_list_absent;
        // Empty where nothing is to be done, as for a queue that is ok or a product that is not
        // installed.
        std::vector<Request> requests;
    } cases[] = {
        {"missing",
         1,
         1,
         "SRV1",
         seen_queue(0, 0, 0, ""),
         QUEUE_STATE_MISSING,
         0,
         {{PRODUCT_SHELL, "ZYplot_model", REQUEST_CREATE, "SRV1", LEAVE_NO_REASON, nullptr, ""}}},
        {"missing, no queue.lst",
         1,
         0,
         "",
         seen_queue(0, 0, 0, ""),
         QUEUE_STATE_MISSING,
         1,
         {{PRODUCT_SHELL, "ZYplot_model", REQUEST_CREATE, "", LEAVE_NO_REASON, nullptr, ""}}},
        {"differs",
         1,
         1,
         "SRV1",
         pipe,
         QUEUE_STATE_DIFFERS,
         0,
         {{PRODUCT_SHELL, "ZYplot_model", REQUEST_REPLACE, "SRV1", LEAVE_NO_REASON, nullptr, ""}}},
        {"differs and out of service: replaced",
         1,
         1,
         "",
         out_of_service(pipe, 1, 1),
         QUEUE_STATE_DIFFERS,
         0,
         {{PRODUCT_SHELL, "ZYplot_model", REQUEST_REPLACE, "", LEAVE_NO_REASON, nullptr, ""}}},
        {"ok", 1, 1, "OLD", pipe, QUEUE_STATE_OK, 0, {}},
        {"not installed", 0, 1, "SRV1", seen_queue(0, 0, 0, ""), QUEUE_STATE_NOT_INSTALLED, 0, {}},
        {"unnamed",
         1,
         0,
         "",
         pipe,
         QUEUE_STATE_UNNAMED,
         0,
         {{PRODUCT_SHELL, "ZYplot_model", REQUEST_LEAVE, "", LEAVE_PRODUCT_NOT_NAMED, nullptr,
           NOT_NAMED}}},
        {"unnamed, no queue.lst",
         1,
         0,
         "",
         pipe,
         QUEUE_STATE_UNNAMED,
         1,
         {{PRODUCT_SHELL, "ZYplot_model", REQUEST_LEAVE, "", LEAVE_NO_QUEUE_LIST, nullptr,
           NO_FILE}}},
        {"unknown",
         1,
         1,
         "SRV1",
         undescribed,
         QUEUE_STATE_UNKNOWN,
         0,
         {{PRODUCT_SHELL, "ZYplot_model", REQUEST_LEAVE, "SRV1", LEAVE_DESTINATION_UNKNOWN, nullptr,
           "left as it was: its destination is unknown: why"}}},
        {"out of service",
         1,
         1,
         "",
         out_of_service(local, 1, 0),
         QUEUE_STATE_OUT_OF_SERVICE,
         0,
         {{PRODUCT_SHELL, "ZYplot_model", REQUEST_PUT_IN_SERVICE, "", LEAVE_NO_REASON, "disabled",
           ""}}},
        {"out of service, local, product not named",
         1,
         0,
         "",
         out_of_service(local, 1, 1),
         QUEUE_STATE_OUT_OF_SERVICE,
         0,
         {{PRODUCT_SHELL, "ZYplot_model", REQUEST_PUT_IN_SERVICE, "", LEAVE_NO_REASON,
           "disabled and stopped", ""}}},
        {"out of service and unnamed",
         1,
         0,
         "",
         out_of_service(pipe, 0, 1),
         QUEUE_STATE_OUT_OF_SERVICE,
         0,
         {{PRODUCT_SHELL, "ZYplot_model", REQUEST_PUT_IN_SERVICE, "", LEAVE_PRODUCT_NOT_NAMED,
           "stopped", NOT_NAMED}}},
        {"out of service and unnamed, no queue.lst",
         1,
         0,
         "",
         out_of_service(pipe, 1, 0),
         QUEUE_STATE_OUT_OF_SERVICE,
         1,
         {{PRODUCT_SHELL, "ZYplot_model", REQUEST_PUT_IN_SERVICE, "", LEAVE_NO_QUEUE_LIST,
           "disabled", NO_FILE}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        static Workstation station;
        // The static is constructed once for all rows, so without this assignment a node or an
        // installed flag of one row would carry over into the next.
        station = Workstation{};
        if (c.installed)
            station.install(PRODUCT_SHELL, c.named);
        station.want(PRODUCT_SHELL, "ZYplot_model", c.wanted);
        station.has("ZYplot_model", c.seen);
        // Sets every slot of every product explicitly, so that the one state written below is the
        // only one that can lead to a request.
        for (auto &product : station.states)
            for (QueueState &state : product)
                state = QUEUE_STATE_NOT_INSTALLED;
        // Slot 1 is where slots begin, and ZYplot_model is the only queue of ZY_Shell.
        station.states[product_index(PRODUCT_SHELL)][1] = c.state;
        static WorkList list;
        list.count = 3;  // whatever was there is replaced
        plan_sync(station.products, station.states, c.queue_list_absent, &list);
        expect_requests(list, c.requests);
    }
}

// A workstation judged as -list judges it: each queue once, at its first
// appearance in the walk among the installed products, with that product's
// node, in the walk's order; the queues in line are not in the list.
TEST(SyncPlan, IsInTheWalksOrderUnderTheFirstInstalledProductOfEachQueue)
{
    static Workstation station;
    station = Workstation{};
    // ZY_Clash is installed but not named. It still comes first for ZYreport, so the pipe is left
    // as unnamed, even though ZY_Projec, which is named, asks for that queue to be local.
    station.install(PRODUCT_CLASH, 0);
    station.install(PRODUCT_MODEL);
    station.install(PRODUCT_PROJEC);
    station.has("ZYreport", seen_queue(1, 1, 0, "SRV1"));
    // A stopped pipe of an unnamed product: it is put back in service, and the request also says
    // that it will not be replaced.
    station.has("ZYclash_checker", out_of_service(seen_queue(1, 1, 0, "SRV1"), 0, 1));
    // Local and disabled under the same unnamed product. Once in service it is ok, so its request
    // carries no reason, unlike that of ZYclash_checker.
    station.has("ZYclash_server", out_of_service(seen_queue(1, 1, 1, ""), 1, 0));
    station.has("ZYmodel_builder", out_of_service(seen_queue(1, 1, 1, ""), 1, 1));
    station.want(PRODUCT_PROJEC, "ZYarchival", "ARCH2");
    // Both on the wrong node and disabled. Differs wins, so the plan holds one replacement and no
    // separate request to put it in service.
    station.has("ZYarchival", out_of_service(seen_queue(1, 1, 0, "ARCH1"), 1, 0));
    // ZY_Projec's other queues are as asked, but for ZYcopy_model, missing.
    for (const char *queue :
         {"ZYcreate_model", "ZYprojec_report", "ZYdelete_model", "ZYproject_data", "ZY_TLprop"})
        station.has(queue, seen_queue(1, 1, 1, ""));
    judge_queues(station.products, NODES_KNOWN, station.states);
    static WorkList list;
    plan_sync(station.products, station.states, 0, &list);

    // Shorter than NOT_NAMED because expect_requests() compares only the beginning; what follows
    // the closing bracket is not looked at here.
    const char clash_not_named[] =
        "queue.lst does not name its product ZY_Clash (no line under "
        "[ZY_Clash Queues])";
    expect_requests(
        list,
        {
            {PRODUCT_CLASH, "ZYreport", REQUEST_LEAVE, "", LEAVE_PRODUCT_NOT_NAMED, nullptr,
             clash_not_named},
            {PRODUCT_CLASH, "ZYclash_server", REQUEST_PUT_IN_SERVICE, "", LEAVE_NO_REASON,
             "disabled", ""},
            {PRODUCT_CLASH, "ZYclash_checker", REQUEST_PUT_IN_SERVICE, "", LEAVE_PRODUCT_NOT_NAMED,
             "stopped", clash_not_named},
            {PRODUCT_MODEL, "ZYmodel_builder", REQUEST_PUT_IN_SERVICE, "", LEAVE_NO_REASON,
             "disabled and stopped", ""},
            {PRODUCT_PROJEC, "ZYcopy_model", REQUEST_CREATE, "", LEAVE_NO_REASON, nullptr, ""},
            {PRODUCT_PROJEC, "ZYarchival", REQUEST_REPLACE, "ARCH2", LEAVE_NO_REASON, nullptr, ""},
        });

    // Without ZY_Clash, ZYreport falls to ZY_Projec, which names it local.
    station.products[product_index(PRODUCT_CLASH)].installed = 0;
    // Both calls are needed after the change: the first gives the states without ZY_Clash, the
    // second makes the list from them. ZYreport moves from the head of the list to ZY_Projec's
    // place for it, and becomes a replacement by a local queue, while ZY_Clash's own two queues
    // drop out.
    judge_queues(station.products, NODES_KNOWN, station.states);
    plan_sync(station.products, station.states, 0, &list);
    expect_requests(
        list,
        {
            {PRODUCT_MODEL, "ZYmodel_builder", REQUEST_PUT_IN_SERVICE, "", LEAVE_NO_REASON,
             "disabled and stopped", ""},
            {PRODUCT_PROJEC, "ZYcopy_model", REQUEST_CREATE, "", LEAVE_NO_REASON, nullptr, ""},
            {PRODUCT_PROJEC, "ZYarchival", REQUEST_REPLACE, "ARCH2", LEAVE_NO_REASON, nullptr, ""},
            {PRODUCT_PROJEC, "ZYreport", REQUEST_REPLACE, "", LEAVE_NO_REASON, nullptr, ""},
        });
}

// A shared queue is in conflict when two installed products that queue.lst
// names ask for different queues; one not named, or not installed, asks
// nothing.
TEST(QueueState, ASharedQueueIsInConflictWhenQueueListGivesItTwoNodes)
{
    const struct {
        const char *what;
        // Null and empty are different here: null leaves the product uninstalled, while an empty
        // text is a request for a local queue and conflicts with a named node.
        const char *clash, *projec, *report;  // null: not installed
        int projec_named;
        bool conflict;
        // The products that take part, in the order of the walk, each with its node as written. It
        // is compared whether or not there is a conflict.
        const char *products;
    } cases[] = {
        {"both local", "", "", nullptr, 1, false, "ZY_Clash local, ZY_Projec local"},
        {"local and a pipe", "", "SRV2", nullptr, 1, true, "ZY_Clash local, ZY_Projec SRV2"},
        {"one node in two forms and cases", "SRV1", "\\\\srv1", nullptr, 1, false,
         "ZY_Clash SRV1, ZY_Projec \\\\srv1"},
        {"two nodes", "SRV1", "SRV2", nullptr, 1, true, "ZY_Clash SRV1, ZY_Projec SRV2"},
        {"the second not named", "SRV1", "SRV2", nullptr, 0, false, "ZY_Clash SRV1"},
        {"the third differs", "SRV1", "SRV1", "SRV3", 1, true,
         "ZY_Clash SRV1, ZY_Projec SRV1, ZY_Report SRV3"},
        {"the second not installed", "SRV1", nullptr, nullptr, 1, false, "ZY_Clash SRV1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        static Workstation station;
        station = Workstation{};
        station.install(PRODUCT_CLASH);
        // ZY_Clash is installed and has a node in every row, so no check for null is needed for
        // it.
        station.want(PRODUCT_CLASH, "ZYreport", c.clash);
        if (c.projec != nullptr) {
            station.install(PRODUCT_PROJEC, c.projec_named);
            station.want(PRODUCT_PROJEC, "ZYreport", c.projec);
        }
        if (c.report != nullptr) {
            station.install(PRODUCT_REPORT);
            station.want(PRODUCT_REPORT, "ZYreport", c.report);
        }
        QueueConflict conflict;
        // The conflict is filled in also when the answer is false. For "the second not named" it
        // holds ZY_Clash alone, which is why the text then names one product.
        EXPECT_EQ(queue_conflict(station.products, "ZYreport", &conflict), c.conflict);
        char products[200];
        format_conflict(conflict, products, sizeof products);
        EXPECT_STREQ(products, c.products);
        // The queue lies on SRV1 in every row, so without a conflict the state may be ok or
        // differs: for "both local" it is differs. For that reason only whether the word is
        // conflict is compared below.
        station.has("ZYreport", seen_queue(1, 1, 0, "SRV1"));
        judge_queues(station.products, NODES_KNOWN, station.states);
        EXPECT_EQ(station.state(PRODUCT_CLASH, "ZYreport") == "conflict", c.conflict);
        // Without queue.lst's nodes nothing is known of a conflict either.
        judge_queues(station.products, NODES_NOT_KNOWN, station.states);
        EXPECT_EQ(station.state(PRODUCT_CLASH, "ZYreport"), "unknown");
    }
}

// -sync follows the first product of the walk in a conflict, as the creation
// pass always did, and says so: a queue already as that one asks is left,
// one that differs from it is replaced.
TEST(SyncPlan, AQueueInConflictFollowsTheFirstProductAndSaysSo)
{
    static Workstation station;
    station = Workstation{};
    station.install(PRODUCT_CLASH);
    station.install(PRODUCT_PROJEC);
    station.install(PRODUCT_ZYN2D);
    // Makes the other queues of the three products local, as their empty nodes ask, so that only
    // the two shared queues can appear in the plan.
    for (const char *queue :
         {"ZYclash_server", "ZYclash_checker", "ZYcreate_model", "ZYcopy_model", "ZYprojec_report",
          "ZYdelete_model", "ZYproject_data", "ZY_TLprop", "ZYN2DQUEUE"})
        station.has(queue, seen_queue(1, 1, 1, ""));
    station.want(PRODUCT_CLASH, "ZYreport", "SRV1");
    station.want(PRODUCT_PROJEC, "ZYreport", "SRV2");
    // Already where ZY_Clash asks, so this conflict ends in a request to leave the queue, with the
    // reason LEAVE_NODES_IN_CONFLICT.
    station.has("ZYreport", seen_queue(1, 1, 0, "SRV1"));
    station.want(PRODUCT_PROJEC, "ZYarchival", "ARCH1");
    station.want(PRODUCT_ZYN2D, "ZYarchival", "ARCH2");
    // Local, while ZY_Projec as the first product asks for ARCH1, so this conflict ends in a
    // replacement. Its reason stays LEAVE_NO_REASON; the conflict is told through conflict_words()
    // instead.
    station.has("ZYarchival", seen_queue(1, 1, 1, ""));
    judge_queues(station.products, NODES_KNOWN, station.states);
    static WorkList list;
    plan_sync(station.products, station.states, 0, &list);

    expect_requests(
        list,
        {
            {PRODUCT_CLASH, "ZYreport", REQUEST_LEAVE, "SRV1", LEAVE_NODES_IN_CONFLICT, nullptr,
             "it is as ZY_Clash's node asks, the first the creation pass reaches, but queue.lst "
             "gives ZY_Clash SRV1, ZY_Projec SRV2: it stays so until queue.lst gives it one "
             "node"},
            {PRODUCT_PROJEC, "ZYarchival", REQUEST_REPLACE, "ARCH1", LEAVE_NO_REASON, nullptr, ""},
        });
    // Both requests must carry the two products concerned, also the replacement, since
    // conflict_words() below builds its text from that request.
    for (const QueueRequest &request : {list.requests[0], list.requests[1]})
        EXPECT_EQ(request.conflict.count, 2) << request.queue;
    char words[300];
    // The text starts with "; " because it continues a sentence about the request and does not
    // stand alone.
    conflict_words(list.requests[1], words, sizeof words);
    EXPECT_STREQ(words,
                 "; it follows ZY_Projec's node: queue.lst gives ZY_Projec ARCH1, ZYN2D "
                 "ARCH2");
}
