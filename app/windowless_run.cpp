#include "app/windowless_run.h"

#include <cstdio>
#include <ctime>

#include "app/event_log.h"
#include "app/exit_codes.h"
#include "app/missing_queue_apply.h"
#include "app/queue_sync.h"
#include "app/report_fields.h"
#include "app/run_lock.h"
#include "app/service_check.h"
#include "app/unfinished_replacements.h"
#include "app/windowless_output.h"
#include "app/workstation_listing.h"
#include "mount/zynmount.h"

namespace {

const char SERVICE_ABSENT_TEXT[] =
    "The batch service is not installed on this workstation: no queue can be created.\n";

void output_line(const char *line)
{
    output_text(line);
    output_text("\n");
}

// -list changes nothing, so it only tells of the replacements that an
// earlier run left unfinished: "replacement  <queue>  unfinished  <what>".
void list_recorded_replacements()
{
    static RecoveryReport recorded;
    describe_recorded_replacements(&recorded);
    for (int i = 0; i < recorded.count; i++) {
        char line[RECOVERY_LINE_SIZE + 64] = "";
        append_field(line, sizeof line, "replacement");
        append_field(line, sizeof line, recorded.lines[i].queue);
        append_field(line, sizeof line, recorded.lines[i].state);
        append_field(line, sizeof line, recorded.lines[i].text);
        output_line(line);
    }
}

// The replacements finished first, under their heading, before the run's
// own lines.
void output_recovery_lines(const RecoveryReport &recovery)
{
    if (recovery.count == 0)
        return;
    output_line(RECOVERY_HEADING);
    for (int i = 0; i < recovery.count; i++) {
        output_text(recovery.lines[i].queue);
        output_text(": ");
        output_line(recovery.lines[i].text);
    }
    output_line("");
}

int run_list(int service_present)
{
    static WorkstationListing listing;
    int usable = list_workstation(service_present, &listing);
    for (int i = 0; i < listing.count; i++)
        output_line(listing.lines[i]);
    list_recorded_replacements();
    return usable ? EXIT_DONE : EXIT_QUEUES_NOT_CREATED;
}

// -apply or -sync: their work, then their lines.
int run_change(RunMode mode, int service_present)
{
    if (!service_present) {
        output_text(SERVICE_ABSENT_TEXT);
        return EXIT_DONE;
    }
    // Waited for before anything is looked at: a run that waited finds
    // what the other one did.
    if (!hold_queue_lock()) {
        char line[APPLY_LINE_SIZE];
        snprintf(line, sizeof line, "Nothing was done: %s.", queue_lock_refusal());
        const char *lines[] = {line};
        output_line(line);
        write_run_event(EVENT_RUN_FAILED, lines, 1);
        return EXIT_QUEUES_NOT_CREATED;
    }
    static RecoveryReport recovery;
    finish_replacements(&recovery);
    static ApplyReport report;
    int exit_code = mode == RUN_SYNC ? sync_queues(&report) : apply_missing_queues(&report);
    release_queue_lock();
    output_recovery_lines(recovery);
    static const char *lines[MAX_APPLY_LINES];
    for (int i = 0; i < report.count; i++) {
        output_line(report.lines[i]);
        lines[i] = report.lines[i];
    }
    write_recovery_event(recovery);
    write_run_event(report.event, lines, report.count);
    return exit_code_after_recovery(exit_code, recovery);
}

}  // namespace

int run_windowless(RunMode mode)
{
    open_windowless_output();
    int service_present = batch_service_present();
    if (!service_present)
        warn_missing_service((uint32_t)time(nullptr));
    int exit_code =
        mode == RUN_LIST ? run_list(service_present) : run_change(mode, service_present);
    // In a batch job the library closes the runtime's descriptors before it
    // disconnects, standard output among them: nothing is written after it.
    ZYNMOUNT_unmount_all();
    return exit_code;
}
