// Whether a queue is as queue.lst asks: one queue against its node, a
// workstation whose products share queues, and what -sync plans for each
// state.
#include "app/queue_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/queue_sync.h"

namespace {

QueueSeen seen_queue(int exists, int known, int batch, const char *node)
{
    QueueSeen seen = {};
    seen.exists = exists;
    seen.known = known;
    seen.batch = batch;
    snprintf(seen.node, sizeof seen.node, "%s", node);
    return seen;
}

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
    for (int k = 1; k < entry.entry_count; k++) {
        if (strcmp(entry.queue_names[k], queue) == 0)
            return k;
    }
    ADD_FAILURE() << queue << " is no queue of " << entry.display_name;
    return 0;
}

// A workstation where every product's queues are seen as this one queue is.
struct Workstation {
    ProductQueues products[PRODUCT_COUNT];
    QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS];

    // Installed, and named by queue.lst unless said otherwise.
    void install(ProductCode code, int named = 1)
    {
        products[product_index(code)].installed = 1;
        products[product_index(code)].named = named;
    }
    void want(ProductCode code, const char *queue, const char *node)
    {
        snprintf(products[product_index(code)].wanted[slot_of(code, queue)], NODE_NAME_SIZE, "%s",
                 node);
    }
    // The queue as the workstation has it, under every product that has it.
    void has(const char *queue, const QueueSeen &seen)
    {
        for (int i = 0; i < PRODUCT_COUNT; i++) {
            const ProductEntry &entry = ProductCatalogue[i];
            for (int k = 1; k < entry.entry_count; k++) {
                if (strcmp(entry.queue_names[k], queue) == 0)
                    products[i].seen[k] = seen;
            }
        }
    }
    std::string state(ProductCode code, const char *queue)
    {
        return queue_state_word(states[product_index(code)][slot_of(code, queue)]);
    }
};

}  // namespace

TEST(QueueState, OneQueueAgainstTheNodeQueueListGivesIt)
{
    const QueueSeen local = seen_queue(1, 1, 1, "");
    const QueueSeen pipe = seen_queue(1, 1, 0, "SRV1");
    const struct {
        const char *what;
        QueueSeen seen;
        const char *wanted;
        int nodes_known;
        int named;
        const char *state;
    } cases[] = {
        {"no queue key", seen_queue(0, 0, 0, ""), "SRV1", 1, 1, "missing"},
        {"no queue key, nodes not known", seen_queue(0, 0, 0, ""), "", 0, 0, "missing"},
        {"no queue key, product not named", seen_queue(0, 0, 0, ""), "", 1, 0, "missing"},
        {"local, asked local", local, "", 1, 1, "ok"},
        {"local, asked a pipe", local, "SRV1", 1, 1, "differs"},
        {"pipe, asked local", pipe, "", 1, 1, "differs"},
        {"queue@NODE form", pipe, "SRV1", 1, 1, "ok"},
        {"\\\\NODE\\queue form", seen_queue(1, 1, 0, "\\\\SRV1"), "SRV1", 1, 1, "ok"},
        {"node in another case", seen_queue(1, 1, 0, "\\\\srv1"), "Srv1", 1, 1, "ok"},
        {"another node", seen_queue(1, 1, 0, "\\\\SRV1"), "SRV2", 1, 1, "differs"},
        {"a node that begins the same", seen_queue(1, 1, 0, "SRV10"), "SRV1", 1, 1, "differs"},
        {"destination not had", seen_queue(1, 0, 0, ""), "SRV1", 1, 1, "unknown"},
        {"queue.lst's nodes not had", local, "", 0, 1, "unknown"},
        // In service: words 4 and 5 of the service's answer.
        {"as asked, disabled", out_of_service(local, 1, 0), "", 1, 1, "out of service"},
        {"as asked, stopped", out_of_service(pipe, 0, 1), "SRV1", 1, 1, "out of service"},
        {"as asked, both", out_of_service(pipe, 1, 1), "srv1", 1, 1, "out of service"},
        {"differs and disabled: replaced, not mended", out_of_service(local, 1, 1), "SRV1", 1, 1,
         "differs"},
        {"disabled, nodes not known", out_of_service(local, 1, 0), "", 0, 1, "unknown"},
        {"disabled, destination not had", out_of_service(seen_queue(1, 0, 0, ""), 1, 0), "", 1, 1,
         "unknown"},
        // A product queue.lst does not name asks nothing of its queues.
        {"pipe, product not named", pipe, "", 1, 0, "unnamed"},
        {"local, product not named", local, "", 1, 0, "ok"},
        {"a node in a slot of an unnamed product counts for nothing", pipe, "SRV1", 1, 0,
         "unnamed"},
        {"pipe, product not named, stopped", out_of_service(pipe, 0, 1), "", 1, 0,
         "out of service"},
        {"local, product not named, disabled", out_of_service(local, 1, 0), "", 1, 0,
         "out of service"},
        {"pipe, product not named, nodes not known", pipe, "", 0, 0, "unknown"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(queue_state_word(queue_state(c.seen, c.wanted, c.nodes_known, c.named)),
                     c.state);
    }
    EXPECT_STREQ(out_of_service_words(out_of_service(local, 1, 0)), "disabled");
    EXPECT_STREQ(out_of_service_words(out_of_service(local, 0, 1)), "stopped");
    EXPECT_STREQ(out_of_service_words(out_of_service(local, 1, 1)), "disabled and stopped");
    EXPECT_STREQ(out_of_service_words(local), "");
}

TEST(QueueState, ASharedQueueIsJudgedOnceAgainstTheFirstInstalledProductOfTheCreationPass)
{
    static Workstation station;
    station = Workstation{};
    station.install(PRODUCT_CLASH);
    station.install(PRODUCT_PROJEC);
    station.install(PRODUCT_ZYN2D);
    // ZYreport: ZY_Clash comes before ZY_Projec; ZY_Report is not installed.
    station.want(PRODUCT_CLASH, "ZYreport", "SRV1");
    station.want(PRODUCT_PROJEC, "ZYreport", "SRV2");
    station.want(PRODUCT_REPORT, "ZYreport", "SRV3");
    station.has("ZYreport", seen_queue(1, 1, 0, "SRV1"));
    // ZYarchival: ZY_Projec comes before ZYN2D, which asks for the node it has.
    station.want(PRODUCT_PROJEC, "ZYarchival", "ARCH1");
    station.want(PRODUCT_ZYN2D, "ZYarchival", "ARCH2");
    station.has("ZYarchival", seen_queue(1, 1, 0, "\\\\ARCH2"));
    station.has("ZYcopy_model", seen_queue(0, 0, 0, ""));
    judge_queues(station.products, 1, station.states);

    // ZY_Clash and ZY_Projec give ZYreport two nodes, ZY_Projec and ZYN2D
    // ZYarchival: both are in conflict, under each product that has them.
    EXPECT_EQ(station.state(PRODUCT_CLASH, "ZYreport"), "conflict");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYreport"), "conflict");
    EXPECT_EQ(station.state(PRODUCT_REPORT, "ZYreport"), "-");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYarchival"), "conflict");
    EXPECT_EQ(station.state(PRODUCT_ZYN2D, "ZYarchival"), "conflict");
    // Without the conflicts, each is judged against the first product's node.
    station.want(PRODUCT_PROJEC, "ZYreport", "\\\\srv1");
    station.want(PRODUCT_ZYN2D, "ZYarchival", "ARCH1");
    judge_queues(station.products, 1, station.states);
    EXPECT_EQ(station.state(PRODUCT_CLASH, "ZYreport"), "ok");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYreport"), "ok");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYarchival"), "differs");
    EXPECT_EQ(station.state(PRODUCT_ZYN2D, "ZYarchival"), "differs");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYcopy_model"), "missing");
    EXPECT_EQ(station.state(PRODUCT_MODEL, "ZYmodel_builder"), "-");

    // Without ZY_Clash, ZY_Projec is the first that creates ZYreport.
    station.products[product_index(PRODUCT_CLASH)].installed = 0;
    station.want(PRODUCT_PROJEC, "ZYreport", "SRV2");
    judge_queues(station.products, 1, station.states);
    EXPECT_EQ(station.state(PRODUCT_CLASH, "ZYreport"), "-");
    EXPECT_EQ(station.state(PRODUCT_PROJEC, "ZYreport"), "differs");
}

namespace {

const PlannedQueue *planned_for(const QueuePlan &plan, const char *queue)
{
    for (int i = 0; i < plan.count; i++) {
        if (strcmp(plan.queues[i].queue, queue) == 0)
            return &plan.queues[i];
    }
    return nullptr;
}

}  // namespace

// -sync replaces only what a named product's section asks for, puts back in
// service what is out of it, and leaves the pipe queues of a product the file
// does not name, saying why; a missing queue is created whatever the file.
TEST(SyncPlan, ReplacesOnlyWhatQueueListNamesAndPutsBackWhatIsOutOfService)
{
    static Workstation station;
    station = Workstation{};
    station.install(PRODUCT_CLASH, 0);
    station.install(PRODUCT_MODEL);
    station.install(PRODUCT_PROJEC);
    station.has("ZYreport", seen_queue(1, 1, 0, "SRV1"));
    station.has("ZYclash_checker", out_of_service(seen_queue(1, 1, 0, "SRV1"), 0, 1));
    station.has("ZYclash_server", out_of_service(seen_queue(1, 1, 1, ""), 1, 0));
    station.has("ZYmodel_builder", out_of_service(seen_queue(1, 1, 1, ""), 1, 1));
    station.want(PRODUCT_PROJEC, "ZYarchival", "ARCH2");
    station.has("ZYarchival", out_of_service(seen_queue(1, 1, 0, "ARCH1"), 1, 0));
    // ZY_Projec's other queues are as asked, but for ZYcopy_model, missing.
    for (const char *queue :
         {"ZYcreate_model", "ZYprojec_report", "ZYdelete_model", "ZYproject_data", "ZY_TLprop"})
        station.has(queue, seen_queue(1, 1, 1, ""));
    judge_queues(station.products, 1, station.states);
    static QueuePlan plan;
    plan_sync(station.products, station.states, 0, &plan);

    const struct {
        const char *queue;
        PlannedAction action;
        const char *out_of_service;  // null: not to be put in service
        bool left;                   // why says queue.lst does not name ZY_Clash
    } expected[] = {
        {"ZYreport", PLAN_LEAVE, nullptr, true},
        {"ZYclash_server", PLAN_SERVICE, "disabled", false},
        {"ZYclash_checker", PLAN_SERVICE, "stopped", true},
        {"ZYmodel_builder", PLAN_SERVICE, "disabled and stopped", false},
        {"ZYarchival", PLAN_REPLACE, nullptr, false},
        {"ZYcopy_model", PLAN_CREATE, nullptr, false},
    };
    EXPECT_EQ(plan.count, (int)(sizeof expected / sizeof expected[0]));
    for (const auto &e : expected) {
        SCOPED_TRACE(e.queue);
        const PlannedQueue *planned = planned_for(plan, e.queue);
        ASSERT_NE(planned, nullptr);
        EXPECT_EQ(planned->action, e.action);
        if (e.out_of_service != nullptr) {
            EXPECT_STREQ(planned->out_of_service, e.out_of_service);
        }
        std::string why = planned->why;
        EXPECT_EQ(why.find("queue.lst does not name its product ZY_Clash (no line under "
                           "[ZY_Clash Queues])") == 0,
                  e.left)
            << why;
    }
    // Only the queue to be replaced has its overwrite flag set.
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        for (int k = 0; k < MAX_QUEUE_SLOTS; k++) {
            bool replaced =
                i == product_index(PRODUCT_PROJEC) && k == slot_of(PRODUCT_PROJEC, "ZYarchival");
            EXPECT_EQ(plan.overwrite[i][k], replaced ? 1 : 0) << i << " " << k;
        }
    }

    // With no queue.lst at all, the reason says so.
    plan_sync(station.products, station.states, 1, &plan);
    ASSERT_NE(planned_for(plan, "ZYreport"), nullptr);
    EXPECT_EQ(std::string(planned_for(plan, "ZYreport")->why).find("there is no queue.lst"), 0u);
}

// A shared queue is in conflict when two installed products that queue.lst
// names ask for different queues; one not named, or not installed, asks
// nothing.
TEST(QueueState, ASharedQueueIsInConflictWhenQueueListGivesItTwoNodes)
{
    const struct {
        const char *what;
        const char *clash, *projec, *report;  // null: not installed
        int projec_named;
        bool conflict;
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
        EXPECT_EQ(queue_conflict(station.products, "ZYreport", &conflict), c.conflict);
        char products[200];
        format_conflict(conflict, products, sizeof products);
        EXPECT_STREQ(products, c.products);
        station.has("ZYreport", seen_queue(1, 1, 0, "SRV1"));
        judge_queues(station.products, 1, station.states);
        EXPECT_EQ(station.state(PRODUCT_CLASH, "ZYreport") == "conflict", c.conflict);
        // Without queue.lst's nodes nothing is known of a conflict either.
        judge_queues(station.products, 0, station.states);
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
    for (const char *queue :
         {"ZYclash_server", "ZYclash_checker", "ZYcreate_model", "ZYcopy_model", "ZYprojec_report",
          "ZYdelete_model", "ZYproject_data", "ZY_TLprop", "ZYN2DQUEUE"})
        station.has(queue, seen_queue(1, 1, 1, ""));
    station.want(PRODUCT_CLASH, "ZYreport", "SRV1");
    station.want(PRODUCT_PROJEC, "ZYreport", "SRV2");
    station.has("ZYreport", seen_queue(1, 1, 0, "SRV1"));
    station.want(PRODUCT_PROJEC, "ZYarchival", "ARCH1");
    station.want(PRODUCT_ZYN2D, "ZYarchival", "ARCH2");
    station.has("ZYarchival", seen_queue(1, 1, 1, ""));
    judge_queues(station.products, 1, station.states);
    static QueuePlan plan;
    plan_sync(station.products, station.states, 0, &plan);

    ASSERT_EQ(plan.count, 2);
    const PlannedQueue *report = planned_for(plan, "ZYreport");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->product, PRODUCT_CLASH);
    EXPECT_EQ(report->action, PLAN_LEAVE);
    EXPECT_EQ(report->conflicting, 1);
    EXPECT_EQ(std::string(report->why),
              "it is as ZY_Clash's node asks, the first the creation pass reaches, but queue.lst "
              "gives ZY_Clash SRV1, ZY_Projec SRV2: it stays so until queue.lst gives it one "
              "node");
    const PlannedQueue *archival = planned_for(plan, "ZYarchival");
    ASSERT_NE(archival, nullptr);
    EXPECT_EQ(archival->product, PRODUCT_PROJEC);
    EXPECT_EQ(archival->action, PLAN_REPLACE);
    EXPECT_STREQ(archival->node, "ARCH1");
    EXPECT_EQ(archival->conflicting, 1);
    char words[300];
    conflict_words(*archival, words, sizeof words);
    EXPECT_STREQ(words,
                 "; it follows ZY_Projec's node: queue.lst gives ZY_Projec ARCH1, ZYN2D "
                 "ARCH2");
    EXPECT_EQ(plan.overwrite[product_index(PRODUCT_PROJEC)][slot_of(PRODUCT_PROJEC, "ZYarchival")],
              1);
    EXPECT_EQ(plan.overwrite[product_index(PRODUCT_ZYN2D)][slot_of(PRODUCT_ZYN2D, "ZYarchival")],
              0);
}
