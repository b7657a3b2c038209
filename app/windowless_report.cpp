/*
 * Turns what the creation pass did into the rows, messages, event and exit code of a run without
 * windows. run_planned_pass runs the list, has outcome_fields write each request's result and
 * detail, and gathers counts and the worst damage in one RowTally, from which the summary, the
 * event and the exit code are then drawn. The report is a pair of fixed arrays with counts, so it
 * must be cleared before anything is added. queue_list_nodes_known and batch_library_usable do no
 * queue work: on failure they leave a message and an error event, and their 0 tells the caller.
 */
#include "app/windowless_report.h"

#include <cstdio>
#include <cstring>

#include "app/exit_codes.h"
#include "app/outcome_damage.h"
#include "app/queue_state.h"
#include "app/report_fields.h"
#include "batch/creation_pass.h"
#include "batch/jobvex_binding.h"
#include "batch/pass_report.h"
#include "batch/queue_operations.h"
#include "batch/queue_words.h"
#include "common/text_copy.h"
#include "store/queue_list_file.h"
#include "store/queue_list_snapshot.h"

// The columns must stay in the order the fields are appended: product and queue in
// run_planned_pass, then result and detail in outcome_fields or service_fields.
const char RESULT_HEADER[] = "product\tqueue\tresult\tdetail";

namespace {

void made_as(const QueueRequest &request, char *text, size_t size)
{
    queue_words(request.node, nullptr, text, size);
}

// How the rows of a run came out, and the worst of them.
struct RowTally {
    RunTally counts;
    RunDamage damage;
};

// Compares the enumerators by value, so RunDamage has to run from least to worst. A later, milder
// row never lowers what an earlier one set.
void note_damage(RowTally *tally, RunDamage damage)
{
    if (damage > tally->damage)
        tally->damage = damage;
}

// "put in service" with "enabled and started; it was disabled", or "not
// put in service" with what was refused; a queue that is also left as it
// is not asked to be says why after it.
RunDamage service_fields(const QueueRequest &request, const PassOutcome &outcome, char *line,
                         size_t size, RowTally *tally)
{
    // Static, so each call overwrites the last text and the function must not be entered twice at
    // once.
    static char detail[REPORT_LINE_SIZE];
    char calls[1300];
    format_service_calls(outcome.service, calls, sizeof calls);
    int refused = service_state_refused(outcome.service);
    // A request can both put a queue in service and leave its definition unreplaced; the reason is
    // what marks that second case.
    bool left = request.reason != LEAVE_NO_REASON;
    append_field(line, size, refused ? "not put in service" : "put in service");
    if (refused)
        tally->counts.not_done++;
    else
        tally->counts.in_service++;
    if (left)
        snprintf(detail, sizeof detail, "%s; it was %s; not replaced: %s", calls,
                 request.out_of_service, request.detail);
    else
        snprintf(detail, sizeof detail, "%s; it was %s", calls, request.out_of_service);
    // snprintf ends the text within the buffer, so used is below its size and conflict_words has
    // room for at least its terminator. Without a conflict it writes an empty string there and
    // detail stays as it was.
    size_t used = strlen(detail);
    conflict_words(request, detail + used, sizeof detail - used);
    append_field(line, size, detail);
    RunDamage damage = outcome_damage(outcome);
    // Raises the damage to at least DAMAGE_LEFT when the queue was left unreplaced: a start that
    // went well still does not make the queue what was asked, while a worse damage is kept.
    return left && damage < DAMAGE_LEFT ? DAMAGE_LEFT : damage;
}

// The result and detail of one request, as the pass's own record of it says
// it went (never from whether its key exists now: another run may have made
// it); answers how far it is from what was asked.
RunDamage outcome_fields(const QueueRequest &request, const PassOutcome &outcome, char *line,
                         size_t size, RowTally *tally)
{
    static char detail[REPORT_LINE_SIZE];
    static char was[REPORT_LINE_SIZE];
    // Handled before the result is compared, because a leave has no wanted outcome; its detail
    // comes from the request, and it counts as not done.
    if (request.action == REQUEST_LEAVE) {
        append_field(line, size, "not replaced");
        append_field(line, size, request.detail);
        tally->counts.not_done++;
        return outcome_damage(outcome);
    }
    if (request.action == REQUEST_PUT_IN_SERVICE)
        return service_fields(request, outcome, line, size, tally);
    bool creating = request.action == REQUEST_CREATE;
    QueueOutcome wanted = creating ? QUEUE_CREATED : QUEUE_REPLACED;
    // Only the outcome that matches the action counts as success; any other gives a "not" row
    // whose detail is taken from the pass's record.
    if (outcome.result != wanted) {
        append_field(line, size, creating ? "not created" : "not replaced");
        format_outcome_words(outcome, detail, sizeof detail);
        append_field(line, size, detail);
        tally->counts.not_done++;
        return outcome_damage(outcome);
    }
    append_field(line, size, creating ? "created" : "replaced");
    if (creating)
        tally->counts.created++;
    else
        tally->counts.replaced++;
    made_as(request, detail, sizeof detail);
    if (!creating) {
        // The old queue goes through its own buffer because detail already holds the new queue's
        // words, to which it is appended.
        format_old_queue(outcome, was, sizeof was);
        size_t used = strlen(detail);
        snprintf(detail + used, sizeof detail - used,
                 ", was %s; the jobs waiting in it were removed with it", was);
    }
    size_t used = strlen(detail);
    conflict_words(request, detail + used, sizeof detail - used);
    append_field(line, size, detail);
    return outcome_damage(outcome);
}

void pass_report_notes(WindowlessReport *report)
{
    // Returns early so that the heading never stands without lines under it.
    if (pass_report_count() == 0)
        return;
    add_report_note(report, PASS_REPORT_HEADING);
    for (int i = 0; i < pass_report_count(); i++)
        add_report_note(report, pass_report_line(i));
}

}  // namespace

void clear_report(WindowlessReport *report)
{
    // Only the counts are reset; old text stays in the arrays, so rows and notes may be read only
    // below their counts.
    report->row_count = 0;
    report->note_count = 0;
    report->queue_list_read = 0;
    report->event = EVENT_NONE;
}

void add_report_row(WindowlessReport *report, const char *text)
{
    // A row past the limit is dropped without a sign, and the count never exceeds the array.
    // add_report_note does the same for messages.
    if (report->row_count < MAX_REPORT_ROWS)
        copy_text(report->rows[report->row_count++], WINDOWLESS_LINE_SIZE, text);
}

void add_report_note(WindowlessReport *report, const char *text)
{
    if (report->note_count < MAX_REPORT_NOTES)
        copy_text(report->notes[report->note_count++], WINDOWLESS_LINE_SIZE, text);
}

void move_last_notes_first(WindowlessReport *report, int count)
{
    static char moved[WINDOWLESS_LINE_SIZE];
    int last = report->note_count - 1;
    // Each turn takes the last message to the front and shifts the others down by one. With A B X
    // Y and count 2, the first turn gives Y A B X and the second X Y A B, so the moved ones keep
    // their order. With fewer than two messages nothing moves.
    for (int i = 0; i < count && last > 0; i++) {
        memcpy(moved, report->notes[last], WINDOWLESS_LINE_SIZE);
        memmove(report->notes[1], report->notes[0], (size_t)last * WINDOWLESS_LINE_SIZE);
        memcpy(report->notes[0], moved, WINDOWLESS_LINE_SIZE);
    }
}

void add_summary_note(WindowlessReport *report, const RunTally &tally, WorkScope scope, bool done)
{
    char summary[WINDOWLESS_LINE_SIZE];
    snprintf(summary, sizeof summary,
             "summary: %d created, %d replaced, %d put in service, %d not done, %d in conflict; "
             "%s",
             tally.created, tally.replaced, tally.in_service, tally.not_done, tally.conflicts,
             scope == SCOPE_WHOLE_WORKSTATION
                 ? (done ? "the workstation is in line" : "the workstation is not in line")
                 : (done ? "all done" : "not all done"));
    add_report_note(report, summary);
}

void add_nothing_to_do_summary(WindowlessReport *report, WorkScope scope)
{
    // RunTally{} sets every count to zero, so the line reads "0 created, 0 replaced, ..." and ends
    // as done.
    add_summary_note(report, RunTally{}, scope, true);
}

bool plan_changes_queues(const WorkList &list)
{
    for (int i = 0; i < list.count; i++) {
        if (list.requests[i].action != REQUEST_LEAVE)
            return true;
    }
    return false;
}

void conflict_words(const QueueRequest &request, char *text, size_t size)
{
    // Emptied first because callers append at this spot and rely on a terminated string even when
    // there is no conflict.
    if (size > 0)
        text[0] = '\0';
    if (request.conflict.count == 0)
        return;
    char products[200];
    format_conflict(request.conflict, products, sizeof products);
    snprintf(text, size, "; it follows %s's node: queue.lst gives %s",
             product_entry(request.product)->display_name, products);
}

int queue_list_nodes_known(WindowlessReport *report, const char *nothing_done)
{
    char line[WINDOWLESS_LINE_SIZE];
    // Tested before found, since without a location there is no path to name in the message. Both
    // tests read the shared queue_list_seen, so queue.lst must have been looked for before this
    // call.
    if (queue_list_seen.location_unknown) {
        snprintf(line, sizeof line,
                 "%s: where queue.lst is cannot be known, so its nodes are not known: %s",
                 nothing_done, queue_list_seen.reason);
        add_report_note(report, line);
        report->event = EVENT_RUN_FAILED;
        return 0;
    }
    if (queue_list_seen.found == QUEUE_LIST_UNREADABLE) {
        snprintf(line, sizeof line, "%s: %s could not be read: %s", nothing_done,
                 queue_list_seen.path, queue_list_seen.reason);
        add_report_note(report, line);
        report->event = EVENT_RUN_FAILED;
        return 0;
    }
    return 1;
}

int batch_library_usable(WindowlessReport *report, const char *nothing_to_do)
{
    if (jobvex_usable())
        return 1;
    char line[WINDOWLESS_LINE_SIZE];
    snprintf(line, sizeof line,
             "%s, but jobvex.dll could not be used: no queue can be created, replaced or put in "
             "service on this workstation.",
             nothing_to_do);
    add_report_note(report, line);
    report->event = EVENT_RUN_FAILED;
    return 0;
}

int run_planned_pass(const WorkList &list, WorkScope scope, WindowlessReport *report)
{
    // Must come first: the outcomes and the pass's report read below are what this call records.
    run_work_list(list);
    RowTally tally = {};
    for (int i = 0; i < list.count; i++) {
        const QueueRequest &request = list.requests[i];
        char line[WINDOWLESS_LINE_SIZE] = "";
        append_field(line, sizeof line, product_entry(request.product)->display_name);
        append_field(line, sizeof line, request.queue);
        // The call in the argument adds to the tally's counts before its damage is noted, so one
        // tally serves both.
        note_damage(&tally, outcome_fields(request, *pass_outcome(i), line, sizeof line, &tally));
        // Counted on top of the row's own result: a queue created in conflict adds 1 to created
        // and 1 to conflicts, and the run is no longer in line.
        if (request.conflict.count > 0) {
            tally.counts.conflicts++;
            note_damage(&tally, DAMAGE_LEFT);
        }
        add_report_row(report, line);
    }
    // Added before the summary, which has to be the last message.
    pass_report_notes(report);
    // Any line in the pass's report keeps the run from being in line, even when each row
    // succeeded.
    if (pass_report_count() > 0)
        note_damage(&tally, DAMAGE_LEFT);
    // Conflicts are left out of both sums because those requests are already counted by their
    // result. With 2 created and 1 refused, changed is 2 and attempted 3, so the refusal alone
    // does not make the event an error. A list of leaves only has changed 0 and attempted above 0,
    // but plan_changes_queues is false for it, so that test does not make it an error either.
    int changed = tally.counts.created + tally.counts.replaced + tally.counts.in_service;
    int attempted = changed + tally.counts.not_done;
    bool in_line = tally.damage == DAMAGE_NONE && !jobvex_unusable();
    add_summary_note(report, tally.counts, scope, in_line);
    // Nothing of what was tried could be done (every creation refused, the
    // library unusable), or a queue is worse than before: an error.
    if (jobvex_unusable() || tally.damage == DAMAGE_WORSE ||
        (attempted > 0 && changed == 0 && plan_changes_queues(list)))
        report->event = EVENT_RUN_FAILED;
    else if (!in_line)
        report->event = EVENT_RUN_NOT_DONE;
    else
        report->event = EVENT_RUN_DONE;
    // The exit code has two values where the event has three: a partly done run and a failed one
    // both answer EXIT_QUEUES_NOT_CREATED.
    return in_line ? EXIT_DONE : EXIT_QUEUES_NOT_CREATED;
}
