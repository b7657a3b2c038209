#include "app/windowless_run.h"

#include <cstdio>
#include <ctime>

#include "app/event_log.h"
#include "app/exit_codes.h"
#include "app/missing_queue_apply.h"
#include "app/queue_sync.h"
#include "app/run_lock.h"
#include "app/run_stamp.h"
#include "app/service_check.h"
#include "app/sync_check.h"
#include "app/unfinished_replacements.h"
#include "app/windowless_output.h"
#include "app/windowless_report.h"
#include "app/workstation_listing.h"
#include "app/zynmount_check.h"
#include "common/zynmount_binding.h"

namespace {

const char SERVICE_ABSENT_TEXT[] =
    "The batch service is not installed on this workstation: no queue can be created.";

// The stamp's lines, the messages, the header and the rows, as the event
// takes them.
const int MAX_RUN_LINES = 4 + MAX_REPORT_NOTES + 1 + MAX_REPORT_ROWS;
static_assert(MAX_LISTING_LINES <= MAX_REPORT_ROWS, "every row of -list has room in the report");
const size_t STAMPED_LINE_SIZE = WINDOWLESS_LINE_SIZE + 2 * STAMP_COMPUTER_SIZE;

const char *option_word(RunMode mode)
{
    switch (mode) {
    case RUN_LIST:
        return "-list";
    case RUN_APPLY:
        return "-apply";
    case RUN_SYNC:
        return "-sync";
    default:
        return "-check";
    }
}

const char *header_of(RunMode mode)
{
    switch (mode) {
    case RUN_LIST:
        return LISTING_HEADER;
    case RUN_CHECK:
        return CHECK_HEADER;
    default:
        return RESULT_HEADER;
    }
}

void output_message_line(const char *line)
{
    output_message(line);
    output_message("\n");
}

// The replacements that an earlier run left unfinished, as the first
// messages beside the table: "replacement <queue> <state>: <what>". -list
// and -check change nothing, so they only tell of them; answers how many
// there are.
int note_recorded_replacements(WindowlessReport *report)
{
    static RecoveryReport recorded;
    describe_recorded_replacements(&recorded);
    int before = report->note_count;
    for (int i = 0; i < recorded.count; i++) {
        char line[WINDOWLESS_LINE_SIZE];
        snprintf(line, sizeof line, "replacement %s %s: %s", recorded.lines[i].queue,
                 recorded.lines[i].state, recorded.lines[i].text);
        add_report_note(report, line);
    }
    move_last_notes_first(report, report->note_count - before);
    return recorded.count;
}

// The replacements finished before the run's own work, under their heading,
// before the run's own messages.
void note_recovery_lines(const RecoveryReport &recovery, WindowlessReport *report)
{
    if (recovery.count == 0)
        return;
    int before = report->note_count;
    add_report_note(report, RECOVERY_HEADING);
    for (int i = 0; i < recovery.count; i++) {
        char line[WINDOWLESS_LINE_SIZE];
        snprintf(line, sizeof line, "%s: %s", recovery.lines[i].queue, recovery.lines[i].text);
        add_report_note(report, line);
    }
    move_last_notes_first(report, report->note_count - before);
}

int run_list(int service_present, WindowlessReport *report)
{
    static WorkstationListing listing;
    int usable = list_workstation(service_present, &listing);
    report->queue_list_read = 1;
    for (int i = 0; i < listing.count; i++)
        add_report_row(report, listing.lines[i]);
    add_report_note(report, listing.summary);
    note_recorded_replacements(report);
    return usable ? EXIT_DONE : EXIT_QUEUES_NOT_CREATED;
}

// -apply, -sync or -check: their work, under the lock, so that a -check
// never sees a replacement half done.
int run_on_queues(RunMode mode, int service_present, WindowlessReport *report)
{
    if (!service_present) {
        add_report_note(report, SERVICE_ABSENT_TEXT);
        // Nothing is asked of a workstation without queues: -sync finds it
        // in line, and says so in its event.
        if (mode == RUN_SYNC)
            report->event = EVENT_RUN_IN_LINE;
        return EXIT_DONE;
    }
    // Waited for before anything is looked at: a run that waited finds
    // what the other one did.
    if (!hold_queue_lock()) {
        char line[WINDOWLESS_LINE_SIZE];
        snprintf(line, sizeof line, "Nothing was done: %s.", queue_lock_refusal());
        add_report_note(report, line);
        report->event = mode == RUN_CHECK ? EVENT_NONE : EVENT_RUN_FAILED;
        return EXIT_QUEUES_NOT_CREATED;
    }
    if (mode == RUN_CHECK) {
        int exit_code = check_queues(report);
        // -sync finishes a recorded replacement first: that is a change.
        if (note_recorded_replacements(report) > 0 && exit_code == EXIT_DONE)
            exit_code = EXIT_CHANGES_WAITING;
        release_queue_lock();
        return exit_code;
    }
    static RecoveryReport recovery;
    finish_replacements(&recovery);
    int exit_code = mode == RUN_SYNC ? sync_queues(report) : apply_missing_queues(report);
    release_queue_lock();
    note_recovery_lines(recovery, report);
    write_recovery_event(recovery);
    return exit_code_after_recovery(exit_code, recovery);
}

// Writes the stamp and the messages to standard error and the table to
// standard output. The run's event takes the first line of the stamp, the
// table, then the rest: what ran and what came of it first, where a reader
// of the event looks.
void write_report(RunMode mode, int service_present, const WindowlessReport &report)
{
    static char stamp[4][WINDOWLESS_LINE_SIZE];
    static char rows[MAX_REPORT_ROWS + 1][STAMPED_LINE_SIZE];
    static const char *lines[MAX_RUN_LINES];
    int count = 0;
    run_line(option_word(mode), stamp[0], sizeof stamp[0]);
    service_line(service_present, stamp[1], sizeof stamp[1]);
    queue_list_stamp_line(report.queue_list_read, stamp[2], sizeof stamp[2]);
    code_page_line(stamp[3], sizeof stamp[3]);
    lines[count++] = stamp[0];
    stamped_header(header_of(mode), rows[0], sizeof rows[0]);
    for (int i = 0; i < report.row_count; i++)
        stamped_row(report.rows[i], rows[i + 1], sizeof rows[i + 1]);
    for (int i = 0; i <= report.row_count; i++) {
        output_text(rows[i]);
        output_text("\n");
        lines[count++] = rows[i];
    }
    // The first line of the stamp was written when the run began.
    for (int i = 1; i < 4; i++) {
        output_message_line(stamp[i]);
        lines[count++] = stamp[i];
    }
    for (int i = 0; i < report.note_count; i++) {
        output_message_line(report.notes[i]);
        lines[count++] = report.notes[i];
    }
    write_run_event(report.event, lines, count);
}

}  // namespace

int run_windowless(RunMode mode)
{
    open_windowless_output();
    take_run_stamp();
    char first[WINDOWLESS_LINE_SIZE];
    run_line(option_word(mode), first, sizeof first);
    output_message_line(first);
    // -list and -check change nothing, and leave no event.
    bool changes_queues = mode == RUN_APPLY || mode == RUN_SYNC;
    if (!zynmount_ready(changes_queues ? EVENT_WHEN_UNUSABLE : NO_EVENT_WHEN_UNUSABLE))
        return EXIT_QUEUES_NOT_CREATED;
    int service_present = batch_service_present();
    if (!service_present)
        warn_missing_service((uint32_t)time(nullptr));
    static WindowlessReport report;
    clear_report(&report);
    int exit_code = mode == RUN_LIST ? run_list(service_present, &report)
                                     : run_on_queues(mode, service_present, &report);
    write_report(mode, service_present, report);
    // In a batch job the library closes the runtime's descriptors before it
    // disconnects, standard output among them: nothing is written after it.
    zynmount_unmount_all();
    return exit_code;
}
