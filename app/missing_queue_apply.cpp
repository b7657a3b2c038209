#include "app/missing_queue_apply.h"

#include <cstdio>
#include <cstring>

#include "app/exit_codes.h"
#include "app/report_fields.h"
#include "batch/creation_pass.h"
#include "batch/jobvex_binding.h"
#include "batch/pass_report.h"
#include "batch/products_lacking_queues.h"
#include "batch/queue_key.h"
#include "common/product_flags.h"
#include "store/config_state.h"
#include "store/queue_list_file.h"
#include "store/queue_list_snapshot.h"

const char APPLY_HEADER[] = "product\tqueue\tresult\tdetail";

namespace {

// A queue that was missing before the pass, under the first product of the
// walk that asked for it.
struct MissingQueue {
    const char *product;
    const char *queue;
    char node[NODE_NAME_SIZE];
};

const int MAX_MISSING = 40;

void add_line(ApplyReport *report, const char *text)
{
    if (report->count < MAX_APPLY_LINES)
        snprintf(report->lines[report->count++], APPLY_LINE_SIZE, "%s", text);
}

// Only the products that lack queues take part, and none may replace a
// queue: every overwrite flag of every product is cleared.
void prepare_pass(const int lacking[PRODUCT_COUNT])
{
    product_flag(FLAG_WRITE, FLAGS_ALL, nullptr);
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        ProductCode code = ProductCatalogue[i].code;
        NodeSlots nodes = {};
        int32_t overwrite[MAX_QUEUE_SLOTS] = {};
        transfer_queue_config(CONFIG_LOAD, code, nodes, overwrite);
        for (int32_t &flag : overwrite)
            flag = 0;
        transfer_queue_config(CONFIG_STORE, code, nodes, overwrite);
        int32_t take_part = lacking[i] ? 1 : 0;
        product_flag(FLAG_WRITE, code, &take_part);
    }
}

bool listed(const MissingQueue *missing, int count, const char *queue)
{
    for (int i = 0; i < count; i++) {
        if (strcmp(missing[i].queue, queue) == 0)
            return true;
    }
    return false;
}

// The queues the pass is to create, in the order it reaches them.
int find_missing(const int lacking[PRODUCT_COUNT], MissingQueue *missing)
{
    int count = 0;
    for (ProductCode code : CREATION_WALK) {
        int index = product_index(code);
        if (!lacking[index])
            continue;
        const ProductEntry &entry = ProductCatalogue[index];
        NodeSlots nodes = {};
        int32_t overwrite[MAX_QUEUE_SLOTS] = {};
        transfer_queue_config(CONFIG_LOAD, code, nodes, overwrite);
        for (int k = 1; k < entry.entry_count && count < MAX_MISSING; k++) {
            const char *queue = entry.queue_names[k];
            if (queue_key_exists(queue) || listed(missing, count, queue))
                continue;
            missing[count].product = entry.display_name;
            missing[count].queue = queue;
            snprintf(missing[count].node, sizeof missing[count].node, "%s", nodes[k]);
            count++;
        }
    }
    return count;
}

// The pass's record of the queue's first appearance, which is the one that
// was to create it; null when the pass never reached it.
const PassOutcome *first_outcome(const char *queue)
{
    for (int i = 0; i < pass_outcome_count(); i++) {
        const PassOutcome *outcome = pass_outcome(i);
        if (strcmp(outcome->queue, queue) == 0)
            return outcome;
    }
    return nullptr;
}

// What the pass's report says of the queue, without its name.
void reported_reason(const PassOutcome *outcome, char *reason, size_t size)
{
    if (outcome == nullptr) {
        snprintf(reason, size, "it is still missing after the pass");
        return;
    }
    static char line[REPORT_LINE_SIZE];
    format_outcome(*outcome, line, sizeof line);
    snprintf(reason, size, "%s", line + strlen(outcome->queue) + 2);
}

// One line per queue that was missing, as the pass's own record says it
// went (never from whether its key exists now: another run may have made
// it); answers how many this run did not create.
int outcome_lines(const MissingQueue *missing, int count, ApplyReport *report)
{
    int still_missing = 0;
    static char reason[REPORT_LINE_SIZE];
    for (int i = 0; i < count; i++) {
        char line[APPLY_LINE_SIZE] = "";
        append_field(line, sizeof line, missing[i].product);
        append_field(line, sizeof line, missing[i].queue);
        const PassOutcome *outcome = first_outcome(missing[i].queue);
        if (outcome != nullptr && outcome->outcome == QUEUE_CREATED) {
            append_field(line, sizeof line, "created");
            if (missing[i].node[0] != '\0')
                snprintf(reason, sizeof reason, "pipe queue to %s", missing[i].node);
            else
                snprintf(reason, sizeof reason, "local batch queue");
            append_field(line, sizeof line, reason);
        } else {
            still_missing++;
            append_field(line, sizeof line, "not created");
            reported_reason(outcome, reason, sizeof reason);
            append_field(line, sizeof line, reason);
        }
        add_line(report, line);
    }
    return still_missing;
}

// The nodes are queue.lst's only when it was read, or when there is truly
// none: an unreadable file or a location that cannot be known (a control
// file held open, an unreachable project directory) would turn every remote
// queue into a local one, and -apply never replaces a queue, so such a
// mistake would stay.
bool nodes_known(ApplyReport *report)
{
    char line[APPLY_LINE_SIZE];
    if (queue_list_seen.location_unknown) {
        snprintf(line, sizeof line,
                 "No queue was created: where queue.lst is cannot be known, so its nodes are "
                 "not known: %s",
                 queue_list_seen.reason);
        add_line(report, line);
        return false;
    }
    if (queue_list_seen.found == QUEUE_LIST_UNREADABLE) {
        snprintf(line, sizeof line, "No queue was created: %s could not be read: %s",
                 queue_list_seen.path, queue_list_seen.reason);
        add_line(report, line);
        return false;
    }
    return true;
}

void pass_report_lines(ApplyReport *report)
{
    if (pass_report_count() == 0)
        return;
    add_line(report, "");
    add_line(report, PASS_REPORT_HEADING);
    for (int i = 0; i < pass_report_count(); i++)
        add_line(report, pass_report_line(i));
}

}  // namespace

int apply_missing_queues(ApplyReport *report)
{
    report->count = 0;
    report->event = EVENT_NONE;
    int lacking[PRODUCT_COUNT];
    if (products_lacking_queues(lacking) == 0) {
        add_line(report, "Nothing to do: every installed product has all its queues.");
        return EXIT_NOTHING_TO_DO;
    }
    read_queue_list();
    if (!nodes_known(report)) {
        report->event = EVENT_RUN_FAILED;
        return EXIT_QUEUES_NOT_CREATED;
    }

    static MissingQueue missing[MAX_MISSING];
    int count = find_missing(lacking, missing);
    prepare_pass(lacking);
    create_queues();

    add_line(report, APPLY_HEADER);
    int still_missing = outcome_lines(missing, count, report);
    pass_report_lines(report);
    if (jobvex_unusable()) {
        report->event = EVENT_RUN_FAILED;
        return EXIT_QUEUES_NOT_CREATED;
    }
    if (still_missing > 0 || pass_report_count() > 0) {
        report->event = EVENT_RUN_NOT_DONE;
        return EXIT_QUEUES_NOT_CREATED;
    }
    report->event = EVENT_RUN_DONE;
    return EXIT_DONE;
}
