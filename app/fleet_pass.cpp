/*
 * Turns a queue pass, or the reason none can run, into report lines, an event and an exit code.
 * The two checks give the report an error event and answer 0, on which the caller is to stop.
 * run_planned_pass first runs the whole work list and only then words one row per request from its
 * recorded outcome. The row helpers answer 0 for done and 1 for not done, and their sum helps
 * decide how the run ends. Lines are appended at report->count, so the report must come in with
 * that count set.
 */
#include "app/fleet_pass.h"

#include <cstdio>
#include <cstring>

#include "app/exit_codes.h"
#include "app/report_fields.h"
#include "batch/creation_pass.h"
#include "batch/jobvex_binding.h"
#include "batch/pass_report.h"
#include "batch/queue_operations.h"
#include "store/queue_list_file.h"
#include "store/queue_list_snapshot.h"

const char APPLY_HEADER[] = "product\tqueue\tresult\tdetail";

namespace {

void made_as(const QueueRequest &request, char *text, size_t size)
{
    if (request.node[0] != '\0')
        snprintf(text, size, "pipe queue to %s", request.node);
    else
        snprintf(text, size, "local batch queue");
}

// "put in service" with "enabled and started; it was disabled", or "not
// put in service" with what was refused; a queue that is also left as it
// is not asked to be says why after it. Answers 1 when not all was done.
int service_fields(const QueueRequest &request, const ServiceStateCalls &service, char *line,
                   size_t size)
{
    static char detail[REPORT_LINE_SIZE];
    char calls[1300];
    format_service_calls(service, calls, sizeof calls);
    // Two separate faults can meet here: the service calls may be refused, and the queue may also
    // have a reason for not being replaced.
    int refused = service_state_refused(service);
    bool left = request.reason != LEAVE_NO_REASON;
    append_field(line, size, refused ? "not put in service" : "put in service");
    if (left)
        snprintf(detail, sizeof detail, "%s; it was %s; not replaced: %s", calls,
                 request.out_of_service, request.detail);
    else
        snprintf(detail, sizeof detail, "%s; it was %s", calls, request.out_of_service);
    append_field(line, size, detail);
    // Either fault counts. A queue whose service calls all went through, but which was also to be
    // replaced and was not, reads "put in service" and still makes the run end with
    // EXIT_QUEUES_NOT_CREATED.
    return refused || left ? 1 : 0;
}

// The result and detail of one request, as the pass's own record of it says
// it went (never from whether its key exists now: another run may have made
// it); answers 1 when it was not done as asked.
int outcome_fields(const QueueRequest &request, const PassOutcome &outcome, char *line, size_t size)
{
    // These buffers are static and shared by successive calls, so their text holds only until the
    // next request is worded; append_field has to take it into the line before that.
    static char detail[REPORT_LINE_SIZE];
    static char was[REPORT_LINE_SIZE];
    // A request to leave the queue is settled by its own detail, without a look at the outcome,
    // and counts as not done.
    if (request.action == REQUEST_LEAVE) {
        append_field(line, size, "not replaced");
        append_field(line, size, request.detail);
        return 1;
    }
    if (request.action == REQUEST_PUT_IN_SERVICE)
        return service_fields(request, outcome.service, line, size);
    bool creating = request.action == REQUEST_CREATE;
    QueueOutcome wanted = creating ? QUEUE_CREATED : QUEUE_REPLACED;
    // Only the one outcome that matches the request counts as done. Any other, even one that left
    // a working queue behind, is worded as a failure with the pass's own reason.
    if (outcome.outcome != wanted) {
        append_field(line, size, creating ? "not created" : "not replaced");
        format_outcome_words(outcome, detail, sizeof detail);
        append_field(line, size, detail);
        return 1;
    }
    append_field(line, size, creating ? "created" : "replaced");
    made_as(request, detail, sizeof detail);
    if (!creating) {
        format_old_queue(outcome, was, sizeof was);
        // The old queue's description goes on where made_as stopped, over its terminator: after
        // "local batch queue" used is 17, and the text continues at detail[17] with the room that
        // is left.
        size_t used = strlen(detail);
        snprintf(detail + used, sizeof detail - used,
                 ", was %s; the jobs waiting in it were removed with it", was);
    }
    append_field(line, size, detail);
    return 0;
}

void pass_report_lines(ApplyReport *report)
{
    // Leaves before the blank line and the heading, so that a pass without remarks does not end in
    // an empty section.
    if (pass_report_count() == 0)
        return;
    add_report_line(report, "");
    add_report_line(report, PASS_REPORT_HEADING);
    for (int i = 0; i < pass_report_count(); i++)
        add_report_line(report, pass_report_line(i));
}

}  // namespace

void add_report_line(ApplyReport *report, const char *text)
{
    // Lines past MAX_APPLY_LINES are dropped and a longer text is cut to APPLY_LINE_SIZE - 1
    // characters. The exit code does not suffer, since it is worked out from the outcomes and not
    // from the lines. The "%s" keeps a percent sign in the text from being taken as a format.
    if (report->count < MAX_APPLY_LINES)
        snprintf(report->lines[report->count++], APPLY_LINE_SIZE, "%s", text);
}

int queue_list_nodes_known(ApplyReport *report, const char *nothing_done)
{
    char line[APPLY_LINE_SIZE];
    if (queue_list_seen.location_unknown) {
        snprintf(line, sizeof line,
                 "%s: where queue.lst is cannot be known, so its nodes are not known: %s",
                 nothing_done, queue_list_seen.reason);
        add_report_line(report, line);
        report->event = EVENT_RUN_FAILED;
        return 0;
    }
    if (queue_list_seen.found == QUEUE_LIST_UNREADABLE) {
        snprintf(line, sizeof line, "%s: %s could not be read: %s", nothing_done,
                 queue_list_seen.path, queue_list_seen.reason);
        add_report_line(report, line);
        report->event = EVENT_RUN_FAILED;
        return 0;
    }
    return 1;
}

int batch_library_usable(ApplyReport *report, const char *nothing_to_do)
{
    if (jobvex_usable())
        return 1;
    char line[APPLY_LINE_SIZE];
    snprintf(line, sizeof line,
             "%s, but jobvex.dll could not be used: no queue can be created, replaced or put in "
             "service on this workstation.",
             nothing_to_do);
    add_report_line(report, line);
    report->event = EVENT_RUN_FAILED;
    return 0;
}

int run_planned_pass(const WorkList &list, ApplyReport *report)
{
    run_work_list(list);
    add_report_line(report, APPLY_HEADER);
    int not_done = 0;
    for (int i = 0; i < list.count; i++) {
        const QueueRequest &request = list.requests[i];
        char line[APPLY_LINE_SIZE] = "";
        append_field(line, sizeof line, product_entry(request.product)->display_name);
        append_field(line, sizeof line, request.queue);
        not_done += outcome_fields(request, *pass_outcome(i), line, sizeof line);
        add_report_line(report, line);
    }
    pass_report_lines(report);
    // Tested before the count of undone requests, so that an unusable library gives the error
    // event and not the milder warning below. The exit code is the same for both.
    if (jobvex_unusable()) {
        report->event = EVENT_RUN_FAILED;
        return EXIT_QUEUES_NOT_CREATED;
    }
    // Remarks of the pass count too: five requests all done as asked, with one line in the pass's
    // report, still end in the warning and EXIT_QUEUES_NOT_CREATED.
    if (not_done > 0 || pass_report_count() > 0) {
        report->event = EVENT_RUN_NOT_DONE;
        return EXIT_QUEUES_NOT_CREATED;
    }
    report->event = EVENT_RUN_DONE;
    return EXIT_DONE;
}
