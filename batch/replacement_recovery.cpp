#include "batch/replacement_recovery.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "batch/destination_parse.h"
#include "batch/pass_report.h"
#include "batch/queue_discovery.h"
#include "batch/queue_key.h"
#include "batch/queue_operations.h"
#include "batch/queue_record.h"
#include "batch/queue_words.h"
#include "common/error_text.h"
#include "common/program_instance.h"
#include "common/system_calls.h"
#include "common/text_compare.h"
#include "common/text_copy.h"

namespace {

const size_t FORM_SIZE = DESCRIPTION_TEXT_SIZE + 64;
const size_t STATUS_SIZE = 600;
const size_t STATE_SIZE = 1300;

// What the new queue was to be: "a pipe queue to NODE" or "a local batch
// queue".
void new_form(const ReplacementRecord &record, char *text, size_t size)
{
    char words[sizeof record.node + QUEUE_WORDS_MORE];
    queue_words(record.node, nullptr, words, sizeof words);
    snprintf(text, size, "a %s", words);
}

// What a queue the service described is: "a pipe queue to \\NODE\QUEUE" or
// "a local batch queue (cmd=...)", as the end-of-pass report names an old
// queue.
void described_form(const QueueDescription &queue, char *text, size_t size)
{
    char words[sizeof queue.entry + QUEUE_WORDS_MORE];
    if (queue.kind == QUEUE_KIND_BATCH)
        queue_words("", queue.entry, words, sizeof words);
    else
        queue_words(queue.entry, nullptr, words, sizeof words);
    snprintf(text, size, "a %s", words);
}

// done (" and put in service"), or ", but it could not be put in service:
// ..." when the service refused to enable or start the queue.
void in_service_words(const ServiceStateCalls &service, const char *done, char *text, size_t size)
{
    if (!service_state_refused(service)) {
        copy_text(text, size, done);
        return;
    }
    char state[STATE_SIZE];
    format_service_calls(service, state, sizeof state);
    snprintf(text, size, ", but it could not be put in service: %s", state);
}

// " (enabled and started as it was)", or "..., but it could not be put back
// in service: ..." for an old queue put back as its record says.
void as_it_was_words(const ServiceStateCalls &service, const QueueDescription &old, char *text,
                     size_t size)
{
    char state[STATE_SIZE];
    format_service_calls(service, state, sizeof state);
    if (service_state_refused(service)) {
        snprintf(text, size, ", but it could not be put back in service: %s", state);
        return;
    }
    bool known = old.enabled_state != SWITCH_NOT_GIVEN && old.started_state != SWITCH_NOT_GIVEN;
    snprintf(text, size, " (%s%s)", state,
             known ? " as it was" : "; the batch service had not said how it was");
}

// The next line of the report. There is one per record and no more records
// are taken than the report has lines; past them a line of its own takes
// the text, so that no buffer is overrun.
RecoveryLine *add_line(RecoveryReport *report, const char *queue, const char *state)
{
    static RecoveryLine beyond;
    RecoveryLine *line =
        report->count < MAX_RECOVERY_LINES ? &report->lines[report->count++] : &beyond;
    copy_text(line->queue, sizeof line->queue, queue);
    line->state = state;
    line->text[0] = '\0';
    return line;
}

// Drops the record of a replacement that came to its end; when it cannot
// be dropped, the line says that the next run looks at it again.
void drop_record(const char *queue, RecoveryLine *line)
{
    LONG status = remove_replacement_record(queue);
    if (status == 0)
        return;
    char why[STATUS_SIZE];
    status_text(status, why, sizeof why);
    size_t used = strlen(line->text);
    snprintf(line->text + used, sizeof line->text - used,
             " Its record could not be removed (%s): the next run looks at it again.", why);
}

// The queue is missing: the old one was removed. The new one is made; if
// the service refuses it, the old one is made again.
void make_missing_queue(const ReplacementRecord &record, RecoveryReport *report)
{
    char made[FORM_SIZE];
    char was[FORM_SIZE];
    new_form(record, made, sizeof made);
    described_form(record.old, was, sizeof was);
    RecoveryLine *line = add_line(report, record.queue, "unfinished");
    char *text = line->text;
    size_t size = sizeof line->text;
    ServiceStateCalls service = {};
    LONG status = 0;
    int refused =
        record.node[0] != '\0'
            ? create_pipe_queue(record.queue, QUEUE_SETTING, record.node, &status, &service)
            : create_batch_queue(record.queue, QUEUE_SETTING, record.entry, &status, &service);
    char words[STATE_SIZE];
    if (refused == 0) {
        report->changed = 1;
        in_service_words(service, " and put in service", words, sizeof words);
        snprintf(text, size,
                 "finished: the old queue, %s, had been removed, and the jobs waiting in it "
                 "with it; the new one, %s, was created now%s.",
                 was, made, words);
        drop_record(record.queue, line);
        return;
    }
    char created[STATUS_SIZE];
    status_text(status, created, sizeof created);
    report->not_done = 1;
    LONG restored = restore_queue(record.queue, record.old, &service);
    if (restored == 0) {
        report->changed = 1;
        as_it_was_words(service, record.old, words, sizeof words);
        snprintf(text, size,
                 "not finished: the old queue had been removed, and the jobs waiting in it "
                 "with it; the new one, %s, could not be created (%s); the old one was made "
                 "again as %s%s.",
                 made, created, was, words);
        drop_record(record.queue, line);
        return;
    }
    char again[STATUS_SIZE];
    status_text(restored, again, sizeof again);
    snprintf(text, size,
             "not finished: the old queue had been removed, and the jobs waiting in it with "
             "it; the new one, %s, could not be created (%s), nor the old one, %s, made "
             "again (%s): the queue is LOST. Its record stays, and the next run tries again.",
             made, created, was, again);
}

bool is_new_queue(const QueueDescription &now, const ReplacementRecord &record)
{
    if (record.node[0] == '\0')
        return now.kind == QUEUE_KIND_BATCH && lstrcmpiA(now.entry, record.entry) == 0;
    return now.kind == QUEUE_KIND_PIPE &&
           lstrcmpiA(machine_of_node(now.node), machine_of_node(record.node)) == 0;
}

bool is_old_queue(const QueueDescription &now, const QueueDescription &old)
{
    return now.kind == old.kind && lstrcmpiA(now.entry, old.entry) == 0;
}

// The queue is there: the new one (made, but perhaps not yet in service),
// the old one (not yet removed), or neither.
void settle_present_queue(const ReplacementRecord &record, RecoveryReport *report)
{
    static QueueDescription now;
    LONG status = 0;
    int found = describe_queue(record.queue, &now, &status);
    RecoveryLine *line = add_line(report, record.queue, "unfinished");
    char *text = line->text;
    size_t size = sizeof line->text;
    char made[FORM_SIZE];
    char was[FORM_SIZE];
    new_form(record, made, sizeof made);
    described_form(record.old, was, sizeof was);
    if (found != QUEUE_DESCRIBED) {
        report->not_done = 1;
        char why[DESCRIPTION_TEXT_SIZE + 96];
        if (found == QUEUE_NOT_KNOWN) {
            char refused[STATUS_SIZE];
            status_text(status, refused, sizeof refused);
            snprintf(why, sizeof why, "the batch service could not describe it (%s)", refused);
        } else {
            copy_text(why, sizeof why, now.unknown_reason);
        }
        snprintf(text, size,
                 "not finished: the queue exists, but %s, so it is not known whether it is "
                 "the old queue, %s, or the new one, %s. Its record stays, and the next run "
                 "tries again.",
                 why, was, made);
        return;
    }
    char words[STATE_SIZE];
    if (is_new_queue(now, record)) {
        report->changed = 1;
        ServiceStateCalls service = put_in_service(record.queue, SWITCH_ON, SWITCH_ON);
        in_service_words(service, ", and is put in service now", words, sizeof words);
        snprintf(text, size,
                 "finished: the old queue, %s, had been removed, and the jobs waiting in it "
                 "with it; the new one, %s, had been created%s.",
                 was, made, words);
        drop_record(record.queue, line);
        return;
    }
    if (is_old_queue(now, record.old)) {
        report->changed = 1;
        ServiceStateCalls service =
            put_in_service(record.queue, record.old.enabled_state, record.old.started_state);
        as_it_was_words(service, record.old, words, sizeof words);
        snprintf(text, size,
                 "not replaced: the old queue, %s, had not been removed yet; it is put back "
                 "in service%s, and the jobs that were waiting in it may have been removed. "
                 "It was to become %s.",
                 was, words, made);
        drop_record(record.queue, line);
        return;
    }
    char is[FORM_SIZE];
    described_form(now, is, sizeof is);
    snprintf(text, size,
             "left as it is: it is now %s, neither the new queue that was to be made (%s) "
             "nor the old one (%s); its record is dropped.",
             is, made, was);
    drop_record(record.queue, line);
}

void finish_one(const char *queue, RecoveryReport *report)
{
    static ReplacementRecord record;
    char why[RECORD_WHY_SIZE];
    RecordFound found = read_replacement_record(queue, &record, why, sizeof why);
    if (found == RECORD_NONE)
        return;
    if (found == RECORD_PARTIAL) {
        RecoveryLine *line = add_line(report, queue, "partial");
        snprintf(line->text, sizeof line->text,
                 "nothing to finish: the run was cut short while it wrote its record, before "
                 "it touched the queue; the record is dropped.");
        drop_record(queue, line);
        return;
    }
    if (found == RECORD_UNREADABLE) {
        report->not_done = 1;
        RecoveryLine *line = add_line(report, queue, "unreadable");
        snprintf(line->text, sizeof line->text,
                 "not finished: its record HKLM\\%s\\%s cannot be read: %s. It stays; "
                 "remove it once the queue is as it should be.",
                 REPLACEMENTS_KEY, queue, why);
        return;
    }
    // A user who may not remove the record may not change queues either:
    // nothing is asked of the service.
    LONG status = may_remove_replacement_record(queue);
    if (status != 0) {
        report->not_done = 1;
        RecoveryLine *line = add_line(report, queue, "unfinished");
        char refused[STATUS_SIZE];
        status_text(status, refused, sizeof refused);
        snprintf(line->text, sizeof line->text,
                 "not finished: its record HKLM\\%s\\%s may not be changed by this user "
                 "(%s); run trellis as an administrator.",
                 REPLACEMENTS_KEY, queue, refused);
        return;
    }
    if (queue_key_exists(record.queue))
        settle_present_queue(record, report);
    else
        make_missing_queue(record, report);
}

}  // namespace

void finish_replacements(RecoveryReport *report)
{
    report->count = 0;
    report->changed = 0;
    report->not_done = 0;
    const char *names[MAX_RECOVERY_LINES];
    int count = recorded_replacements(names, MAX_RECOVERY_LINES);
    for (int i = 0; i < count; i++)
        finish_one(names[i], report);
}

void describe_recorded_replacements(RecoveryReport *report)
{
    report->count = 0;
    report->changed = 0;
    report->not_done = 0;
    const char *names[MAX_RECOVERY_LINES];
    int count = recorded_replacements(names, MAX_RECOVERY_LINES);
    static ReplacementRecord record;
    for (int i = 0; i < count; i++) {
        char why[RECORD_WHY_SIZE];
        RecordFound found = read_replacement_record(names[i], &record, why, sizeof why);
        if (found != RECORD_WHOLE && found != RECORD_UNREADABLE)
            continue;
        report->not_done = 1;
        RecoveryLine *line =
            add_line(report, names[i], found == RECORD_WHOLE ? "unfinished" : "unreadable");
        if (found == RECORD_UNREADABLE) {
            snprintf(line->text, sizeof line->text, "its record cannot be read: %s", why);
            continue;
        }
        char made[FORM_SIZE];
        char was[FORM_SIZE];
        new_form(record, made, sizeof made);
        described_form(record.old, was, sizeof was);
        snprintf(line->text, sizeof line->text,
                 "to become %s, was %s; the next -apply, -sync or dialog finishes it, unless a "
                 "run is replacing it now",
                 made, was);
    }
}

void show_recovery_report(const RecoveryReport &report, int batch_job)
{
    if (report.count == 0)
        return;
    if (batch_job) {
        printf("\n%s\n", RECOVERY_HEADING);
        for (int i = 0; i < report.count; i++)
            printf("\n%s: %s", report.lines[i].queue, report.lines[i].text);
        printf("\n\n");
        fflush(stdout);
        return;
    }
    static char text[MAX_RECOVERY_LINES * (RECOVERY_LINE_SIZE + RECORD_QUEUE_SIZE + 4) +
                     sizeof RECOVERY_HEADING + 4];
    size_t used = (size_t)snprintf(text, sizeof text, "%s\n", RECOVERY_HEADING);
    for (int i = 0; i < report.count && used < sizeof text; i++) {
        int written = snprintf(text + used, sizeof text - used, "\n%s: %s", report.lines[i].queue,
                               report.lines[i].text);
        if (written < 0)
            break;
        used += (size_t)written;
    }
    UINT icon = report.not_done ? MB_ICONWARNING : MB_ICONINFORMATION;
    system_calls.message_box(nullptr, text, QUEUE_CREATION_CAPTION, MB_OK | icon);
}
