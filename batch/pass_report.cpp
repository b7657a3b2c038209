#include "batch/pass_report.h"

#include <windows.h>

#include <cstdio>

#include "batch/queue_record.h"
#include "batch/queue_words.h"
#include "common/error_text.h"
#include "common/program_instance.h"
#include "common/system_calls.h"
#include "common/text_copy.h"

namespace {

// pass_outcome and pass_report_line hand out pointers into these arrays, so what a caller holds is
// overwritten once a later pass adds its own records.
PassOutcome outcomes[MAX_PASS_OUTCOMES];
int outcome_count = 0;
char lines[MAX_REPORT_LINES][REPORT_LINE_SIZE];
int line_count = 0;

const char JOBS_REMOVED[] = "the jobs waiting in it were removed with it";

}  // namespace

void format_service_calls(const ServiceStateCalls &service, char *text, size_t size)
{
    char enabled[600] = "disabled";
    char started[600] = "stopped";
    char reason[600];
    if (service.enable_called && service.enable_status == 0)
        copy_text(enabled, sizeof enabled, "enabled");
    if (service.enable_called && service.enable_status != 0) {
        status_text(service.enable_status, reason, sizeof reason);
        snprintf(enabled, sizeof enabled, "not enabled (%s)", reason);
    }
    if (service.start_called && service.start_status == 0)
        copy_text(started, sizeof started, "started");
    if (service.start_called && service.start_status != 0) {
        status_text(service.start_status, reason, sizeof reason);
        snprintf(started, sizeof started, "not started (%s)", reason);
    }
    snprintf(text, size, "%s and %s", enabled, started);
}

namespace {

// How an old queue, left in place or made again, was put back in service as
// its description said: " and put back in service (enabled and started as
// it was)", " (disabled and stopped as it was)", or ", but it could not be
// put back in service: not enabled (...) and started".
void put_back_words(const PassOutcome &outcome, char *text, size_t size)
{
    const ServiceStateCalls &service = outcome.service;
    char parts[1300];
    format_service_calls(service, parts, sizeof parts);
    if (service_state_refused(service)) {
        snprintf(text, size, ", but it could not be put back in service: %s", parts);
        return;
    }
    const char *how =
        outcome.old_state_known ? " as it was" : "; the batch service did not say how it was";
    if (service.enable_called && service.start_called)
        snprintf(text, size, " and put back in service (%s%s)", parts, how);
    else
        snprintf(text, size, " (%s%s)", parts, how);
}

}  // namespace

void format_outcome_words(const PassOutcome &outcome, char *what, size_t size)
{
    char status[600];
    status_text(outcome.status, status, sizeof status);
    char was[DESCRIPTION_TEXT_SIZE + 64];
    format_old_queue(outcome, was, sizeof was);
    char words[1500];
    switch (outcome.result) {
    case QUEUE_CREATED:
    case QUEUE_REPLACED: {
        const char *done = outcome.result == QUEUE_CREATED
                               ? "created"
                               : "replaced (the jobs waiting in it were removed with it)";
        if (!service_state_refused(outcome.service)) {
            snprintf(what, size, "%s.", done);
            return;
        }
        // A queue made as asked that takes no jobs, or runs none, is not
        // what was asked either.
        format_service_calls(outcome.service, words, sizeof words);
        snprintf(what, size, "%s, but it could not be put in service: %s.", done, words);
        return;
    }
    case QUEUE_UNTOUCHED:
        snprintf(what, size, "left as it was: it existed and was not to be replaced.");
        return;
    case QUEUE_NOT_REPLACED:
        if (outcome.has_status)
            snprintf(what, size, "left as it was, not replaced: %s (%s).", outcome.reason, status);
        else
            snprintf(what, size, "left as it was, not replaced: %s.", outcome.reason);
        return;
    case QUEUE_LEFT_IN_PLACE: {
        // The purge came before the refused removal: the queue stays, its
        // waiting jobs may not have.
        char purge[700];
        if (outcome.purge_status == 0) {
            copy_text(purge, sizeof purge,
                      "but the jobs waiting in it were removed (purged) on the way");
        } else {
            char refused[600];
            status_text(outcome.purge_status, refused, sizeof refused);
            snprintf(purge, sizeof purge, "nor were the jobs waiting in it purged (%s)", refused);
        }
        put_back_words(outcome, words, sizeof words);
        snprintf(what, size, "not replaced: it could not be removed (%s), %s; left in place%s.",
                 status, purge, words);
        return;
    }
    case QUEUE_NOT_CREATED:
        snprintf(what, size, "could not be created (%s).", status);
        return;
    case QUEUE_RESTORED:
        put_back_words(outcome, words, sizeof words);
        snprintf(what, size, "could not be created anew (%s); restored as %s%s; %s.", status, was,
                 words, JOBS_REMOVED);
        return;
    case QUEUE_LOST: {
        char refused[600];
        status_text(outcome.restore_status, refused, sizeof refused);
        snprintf(what, size,
                 "could not be created anew (%s) nor restored (%s); the queue is LOST, it was "
                 "%s; %s.",
                 status, refused, was, JOBS_REMOVED);
        return;
    }
    case QUEUE_PUT_IN_SERVICE:
        format_service_calls(outcome.service, words, sizeof words);
        if (service_state_refused(outcome.service))
            snprintf(what, size, "could not be put in service: %s.", words);
        else
            snprintf(what, size, "put in service: %s.", words);
        return;
    case QUEUE_LEFT:
        snprintf(what, size, "left as it was, as asked.");
        return;
    }
    what[0] = '\0';
}

void format_old_queue(const PassOutcome &outcome, char *text, size_t size)
{
    char words[sizeof outcome.old_entry + QUEUE_WORDS_MORE];
    if (outcome.old_kind == QUEUE_KIND_BATCH)
        queue_words("", outcome.old_entry, words, sizeof words);
    else
        queue_words(outcome.old_entry, nullptr, words, sizeof words);
    snprintf(text, size, "a %s", words);
}

void clear_pass_report()
{
    // Resetting the counts is enough: the old contents stay in the arrays, but the index checks of
    // the readers no longer reach them.
    outcome_count = 0;
    line_count = 0;
}

void add_pass_outcome(const PassOutcome &outcome)
{
    // Once the array is full, further records are dropped without notice.
    if (outcome_count < MAX_PASS_OUTCOMES)
        outcomes[outcome_count++] = outcome;
    if (!outcome_reported(outcome) || line_count >= MAX_REPORT_LINES)
        return;
    format_outcome(outcome, lines[line_count], REPORT_LINE_SIZE);
    line_count++;
}

int pass_outcome_count()
{
    return outcome_count;
}

const PassOutcome *pass_outcome(int index)
{
    return index >= 0 && index < outcome_count ? &outcomes[index] : nullptr;
}

int outcome_reported(const PassOutcome &outcome)
{
    switch (outcome.result) {
    case QUEUE_CREATED:
    case QUEUE_REPLACED:
        return service_state_refused(outcome.service);
    case QUEUE_UNTOUCHED:
    case QUEUE_PUT_IN_SERVICE:
    case QUEUE_LEFT:
        return 0;
    default:
        return 1;
    }
}

void format_outcome(const PassOutcome &outcome, char *line, size_t size)
{
    static char what[REPORT_LINE_SIZE];
    format_outcome_words(outcome, what, sizeof what);
    snprintf(line, size, "%s: %s", outcome.queue, what);
}

int pass_report_count()
{
    return line_count;
}

const char *pass_report_line(int index)
{
    // Out of range gives an empty text, not null as pass_outcome does, so the result can be
    // printed directly.
    return index >= 0 && index < line_count ? lines[index] : "";
}

void show_pass_report(int batch_job)
{
    if (line_count == 0)
        return;
    static char line[REPORT_LINE_SIZE];
    // A message box would hold the program until someone closed it, so a batch job prints the
    // lines instead.
    if (batch_job) {
        printf("\n%s\n", PASS_REPORT_HEADING);
        for (int i = 0; i < outcome_count; i++) {
            if (!outcome_reported(outcomes[i]))
                continue;
            format_outcome(outcomes[i], line, sizeof line);
            printf("\n%s", line);
        }
        printf("\n\n");
        fflush(stdout);
        return;
    }
    // Room for every record: a line has at most 2599 characters and takes a newline in front, 2600
    // in all. The rest holds the heading, its newline and the terminator.
    static char text[MAX_PASS_OUTCOMES * REPORT_LINE_SIZE + sizeof PASS_REPORT_HEADING + 4];
    size_t used = (size_t)snprintf(text, sizeof text, "%s\n", PASS_REPORT_HEADING);
    // snprintf answers the length the text would have had, so used can pass the size after a cut.
    // The test on used stops the loop before the remaining size, which is unsigned, could wrap
    // around.
    for (int i = 0; i < outcome_count && used < sizeof text; i++) {
        if (!outcome_reported(outcomes[i]))
            continue;
        format_outcome(outcomes[i], line, sizeof line);
        int written = snprintf(text + used, sizeof text - used, "\n%s", line);
        if (written < 0)
            break;
        used += (size_t)written;
    }
    system_calls.message_box(nullptr, text, QUEUE_CREATION_CAPTION, MB_OK | MB_ICONWARNING);
}
