#include "app/unfinished_replacements.h"

#include <cstdio>

#include "app/event_log.h"
#include "app/exit_codes.h"
#include "app/run_lock.h"
#include "batch/queue_discovery.h"
#include "common/batch_environment.h"

void finish_before_dialog(RecoveryReport *report)
{
    *report = RecoveryReport{};
    const char *queues[1];
    if (recorded_replacements(queues, 1) == 0)
        return;
    // A first look at the queue binds the batch service's library before
    // the lock is taken: the box that says it cannot be had waits for a
    // person, and no box may while the lock is held.
    static QueueDescription unused;
    describe_queue(queues[0], &unused, nullptr);
    if (!hold_queue_lock())
        return;
    finish_replacements(report);
    release_queue_lock();
    show_recovery_report(*report, batch_environment());
    write_recovery_event(*report);
}

void write_recovery_event(const RecoveryReport &report)
{
    if (report.count == 0)
        return;
    static char text[MAX_RECOVERY_LINES][RECOVERY_LINE_SIZE + RECORD_QUEUE_SIZE + 2];
    static const char *lines[MAX_RECOVERY_LINES + 1];
    lines[0] = RECOVERY_HEADING;
    for (int i = 0; i < report.count; i++) {
        snprintf(text[i], sizeof text[i], "%s: %s", report.lines[i].queue, report.lines[i].text);
        lines[i + 1] = text[i];
    }
    write_run_event(report.not_done ? EVENT_REPLACEMENTS_NOT_FINISHED : EVENT_REPLACEMENTS_FINISHED,
                    lines, report.count + 1);
}

int exit_code_after_recovery(int exit_code, const RecoveryReport &report)
{
    if (exit_code != EXIT_DONE && exit_code != EXIT_NOTHING_TO_DO)
        return exit_code;
    if (report.not_done)
        return EXIT_QUEUES_NOT_CREATED;
    if (report.changed)
        return EXIT_DONE;
    return exit_code;
}
