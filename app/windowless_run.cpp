#include "app/windowless_run.h"

#include <ctime>

#include "app/event_log.h"
#include "app/exit_codes.h"
#include "app/missing_queue_apply.h"
#include "app/queue_sync.h"
#include "app/run_lock.h"
#include "app/service_check.h"
#include "app/windowless_output.h"
#include "app/workstation_listing.h"
#include "app/zynmount_check.h"
#include "common/zynmount_binding.h"

namespace {

const char SERVICE_ABSENT_TEXT[] =
    "The batch service is not installed on this workstation: no queue can be created.\n";

void output_line(const char *line)
{
    output_text(line);
    output_text("\n");
}

int run_list(int service_present)
{
    static WorkstationListing listing;
    int usable = list_workstation(service_present, &listing);
    for (int i = 0; i < listing.count; i++)
        output_line(listing.lines[i]);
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
        const char *busy[] = {QUEUE_LOCK_BUSY_TEXT};
        output_line(QUEUE_LOCK_BUSY_TEXT);
        write_run_event(EVENT_RUN_FAILED, busy, 1);
        return EXIT_QUEUES_NOT_CREATED;
    }
    static ApplyReport report;
    int exit_code = mode == RUN_SYNC ? sync_queues(&report) : apply_missing_queues(&report);
    release_queue_lock();
    static const char *lines[MAX_APPLY_LINES];
    for (int i = 0; i < report.count; i++) {
        output_line(report.lines[i]);
        lines[i] = report.lines[i];
    }
    write_run_event(report.event, lines, report.count);
    return exit_code;
}

}  // namespace

int run_windowless(RunMode mode)
{
    open_windowless_output();
    if (!zynmount_ready(mode == RUN_APPLY || mode == RUN_SYNC))
        return EXIT_QUEUES_NOT_CREATED;
    int service_present = batch_service_present();
    if (!service_present)
        warn_missing_service((uint32_t)time(nullptr));
    int exit_code =
        mode == RUN_LIST ? run_list(service_present) : run_change(mode, service_present);
    // In a batch job the library closes the runtime's descriptors before it
    // disconnects, standard output among them: nothing is written after it.
    zynmount_unmount_all();
    return exit_code;
}
