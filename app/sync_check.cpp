/*
 * Turns the work list of -sync into a report and an exit code without carrying the list out.
 * check_queues has the list planned, then passes each request with what was seen of its queue to
 * action_fields, which writes the row's last two fields and counts the request in the tally. The
 * verdict and exit code are settled after the rows, and the summary, which needs both the tally
 * and the verdict, comes last.
 */
#include "app/sync_check.h"

#include <cstdio>
#include <cstring>

#include "app/exit_codes.h"
#include "app/queue_sync.h"
#include "app/report_fields.h"
#include "batch/jobvex_binding.h"
#include "batch/queue_words.h"
#include "common/product_catalogue.h"
#include "common/text_copy.h"

const char CHECK_HEADER[] = "product\tqueue\taction\twhy";

namespace {

// What a pipe queue or a local one is called in a row.
void queue_kind(const char *node, char *text, size_t size)
{
    char words[NODE_NAME_SIZE + QUEUE_WORDS_MORE];
    queue_words(node, nullptr, words, sizeof words);
    snprintf(text, size, "a %s", words);
}

// What the queue is now, as the batch service described it.
void queue_now(const QueueSeen &seen, char *text, size_t size)
{
    // Sized from the destination itself, so the longest one fits together with the words put
    // around it.
    char words[sizeof seen.destination + QUEUE_WORDS_MORE];
    queue_words(seen.batch ? "" : seen.destination, nullptr, words, sizeof words);
    snprintf(text, size, "a %s", words);
}

// Appends to a line that already holds the product and the queue, so the order of the calls is the
// order of the columns.
void action_fields(const QueueRequest &request, const QueueSeen &seen, char *line, size_t size,
                   RunTally *tally)
{
    // Static, so it keeps the text of the row before: each action has to write why anew before
    // conflict words are added at its end.
    static char why[WINDOWLESS_LINE_SIZE];
    char wanted[NODE_NAME_SIZE + 32];
    char now[SEEN_DESTINATION_SIZE + 32];
    queue_kind(request.node, wanted, sizeof wanted);
    switch (request.action) {
    case REQUEST_CREATE:
        append_field(line, size, "create");
        snprintf(why, sizeof why, "missing: -sync creates %s", wanted);
        tally->created++;
        break;
    case REQUEST_REPLACE:
        append_field(line, size, "replace");
        queue_now(seen, now, sizeof now);
        snprintf(why, sizeof why,
                 "it is %s, queue.lst asks for %s: -sync replaces it, and the jobs waiting in it "
                 "are removed with it",
                 now, wanted);
        tally->replaced++;
        break;
    case REQUEST_PUT_IN_SERVICE:
        append_field(line, size, "put in service");
        // A reason here means the queue was also kept from being replaced; the row then gives both
        // the enabling and why the replacement is not made.
        if (request.reason != LEAVE_NO_REASON)
            snprintf(why, sizeof why, "it is %s: -sync enables and starts it; not replaced: %s",
                     request.out_of_service, request.detail);
        else
            snprintf(why, sizeof why, "it is %s: -sync enables and starts it",
                     request.out_of_service);
        tally->in_service++;
        break;
    case REQUEST_LEAVE:
        append_field(line, size, "leave");
        copy_text(why, sizeof why, request.detail);
        tally->not_done++;
        break;
    }
    // A request that is left already has its whole explanation in detail; for the others the
    // conflict is added after what -sync would do.
    if (request.action != REQUEST_LEAVE) {
        size_t used = strlen(why);
        conflict_words(request, why + used, sizeof why - used);
    }
    // Counted beside the action, not instead of it: a replace request whose conflict.count is 2
    // adds one to replaced and one to conflicts, so the summary's numbers can add up to more than
    // the rows.
    if (request.conflict.count > 0)
        tally->conflicts++;
    append_field(line, size, why);
}

// The slot of the request's queue under its product, to find what was seen.
const QueueSeen &seen_of(const SyncPicture &picture, const QueueRequest &request)
{
    // The request must come from this picture's own list: both indexes are used as they are
    // answered.
    int index = product_index(request.product);
    int slot = queue_slot(request.product, request.queue);
    return picture.products[index].seen[slot];
}

void check_summary(const RunTally &tally, const char *verdict, WindowlessReport *report)
{
    char line[WINDOWLESS_LINE_SIZE];
    snprintf(line, sizeof line,
             "summary: %d to create, %d to replace, %d to put in service, %d to leave, %d in "
             "conflict; %s",
             tally.created, tally.replaced, tally.in_service, tally.not_done, tally.conflicts,
             verdict);
    add_report_note(report, line);
}

}  // namespace

int check_queues(WindowlessReport *report)
{
    clear_report(report);
    static SyncPicture picture;
    if (!plan_workstation_sync(&picture, report,
                               "Whether the workstation is in line cannot be "
                               "known")) {
        // This return skips the end of the function, so the event is turned off here too. No row
        // or summary is written, as there is no list to judge.
        report->event = EVENT_NONE;
        return EXIT_QUEUES_NOT_CREATED;
    }
    note_no_queue_list(picture, report);
    const WorkList &list = picture.list;
    RunTally tally = {};
    for (int i = 0; i < list.count; i++) {
        const QueueRequest &request = list.requests[i];
        // Starts empty for each request, because append_field adds to what is there.
        char line[WINDOWLESS_LINE_SIZE] = "";
        append_field(line, sizeof line, product_entry(request.product)->display_name);
        append_field(line, sizeof line, request.queue);
        action_fields(request, seen_of(picture, request), line, sizeof line, &tally);
        add_report_row(report, line);
    }
    int exit_code = EXIT_DONE;
    const char *verdict = "the workstation is in line";
    // The order of these tests decides the code. An unusable library comes first and gives 3 even
    // for an empty list. Then one change outweighs what is left: two queues to create and one to
    // leave give 1, not 3. What reaches the last test with requests in it has only queues to
    // leave; an empty list keeps 0.
    if (!batch_library_usable(report, list.count == 0 ? "Every queue is as queue.lst asks"
                                                      : "-sync would change queues")) {
        exit_code = EXIT_QUEUES_NOT_CREATED;
        verdict = "whether -sync could bring the workstation in line cannot be known";
    } else if (plan_changes_queues(list)) {
        exit_code = EXIT_CHANGES_WAITING;
        verdict = "-sync would change the workstation";
    } else if (list.count > 0) {
        exit_code = EXIT_QUEUES_NOT_CREATED;
        verdict = "the workstation is not in line, and -sync would change nothing";
    }
    check_summary(tally, verdict, report);
    // A question leaves no event: detection runs every hour.
    report->event = EVENT_NONE;
    return exit_code;
}
