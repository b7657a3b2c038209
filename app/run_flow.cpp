#include "app/run_flow.h"

#include <cstdio>
#include <ctime>

#include "app/command_options.h"
#include "app/event_log.h"
#include "app/outcome_damage.h"
#include "app/queue_list_save_event.h"
#include "app/run_lock.h"
#include "app/service_check.h"
#include "app/unfinished_replacements.h"
#include "app/usage_text.h"
#include "app/windowless_run.h"
#include "app/zynmount_check.h"
#include "batch/creation_pass.h"
#include "batch/jobvex_binding.h"
#include "batch/pass_report.h"
#include "batch/products_lacking_queues.h"
#include "batch/queue_key.h"
#include "batch/queue_words.h"
#include "common/batch_environment.h"
#include "common/centre_dialog.h"
#include "common/product_flags.h"
#include "common/program_instance.h"
#include "common/resource_ids.h"
#include "common/system_calls.h"
#include "common/text_copy.h"
#include "dialog/main_dialog.h"

// The dialog's end codes are the program's exit codes.
static_assert(DIALOG_CREATE == EXIT_DONE && DIALOG_CANCEL == EXIT_CANCELLED &&
                  DIALOG_EXIT == EXIT_CHOICES_KEPT && DIALOG_NOTHING_TO_DO == EXIT_NOTHING_TO_DO,
              "a dialog's end code is handed on as the exit code");

namespace {

const char PASS_UNUSABLE_TEXT[] =
    "The dialog's creation pass created no queue: the batch service's library could not be used.";
const char PASS_NOT_LOCKED_TEXT[] = "The dialog's creation pass created no queue: %s.";

// The line of a queue the pass made, with what it is, so that the event
// tells where its jobs go.
void queue_made_line(const char *line, const char *node, char *text, size_t size)
{
    char words[NODE_NAME_SIZE + QUEUE_WORDS_MORE];
    queue_words(node, nullptr, words, sizeof words);
    snprintf(text, size, "%s It is a %s.", line, words);
}

// The event of a creation pass from the dialog: a line for each queue the
// pass created, replaced, restored or could not do as asked, from its own
// records; a warning when one was not done as asked, an error when nothing
// asked could be done or a queue is worse than before. A pass that changed
// nothing and failed nothing leaves none, as a run with nothing to do.
void write_pass_event()
{
    static char text[MAX_PASS_OUTCOMES][REPORT_LINE_SIZE];
    static const char *lines[MAX_PASS_OUTCOMES + 1];
    int count = 0;
    int made = 0;
    RunDamage damage = DAMAGE_NONE;
    for (int i = 0; i < pass_outcome_count(); i++) {
        const PassOutcome *outcome = pass_outcome(i);
        if (outcome->result == QUEUE_UNTOUCHED)
            continue;
        char line[REPORT_LINE_SIZE];
        format_outcome(*outcome, line, sizeof line);
        if (outcome->result == QUEUE_CREATED || outcome->result == QUEUE_REPLACED) {
            queue_made_line(line, outcome->node, text[count], sizeof text[count]);
            made++;
        } else {
            copy_text(text[count], sizeof text[count], line);
        }
        RunDamage this_one = outcome_damage(*outcome);
        if (this_one > damage)
            damage = this_one;
        lines[count] = text[count];
        count++;
    }
    if (jobvex_unusable() && count == 0)
        lines[count++] = PASS_UNUSABLE_TEXT;
    if (count == 0)
        return;
    RunEventKind kind = EVENT_PASS_DONE;
    if (jobvex_unusable() || damage == DAMAGE_WORSE || made == 0)
        kind = EVENT_PASS_FAILED;
    else if (damage != DAMAGE_NONE || pass_report_count() > 0)
        kind = EVENT_PASS_NOT_DONE;
    write_run_event(kind, lines, count);
}

// The creation pass under the progress window, and its report; answers the
// exit code. Replacements left unfinished since the dialog opened (or that
// it could not finish) are finished first, under the same lock.
int run_creation_pass(HINSTANCE instance)
{
    static RecoveryReport recovery;
    recovery = RecoveryReport{};
    HWND progress = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PROGRESS), nullptr,
                                       centre_dialog_proc, 0);
    // The pass runs without a message loop: paint the window once so that
    // its text is on screen while the user waits.
    if (progress != nullptr)
        UpdateWindow(progress);
    if (!hold_queue_lock()) {
        // queue.lst was saved as the user answered; only the queues are not
        // touched.
        if (progress != nullptr)
            DestroyWindow(progress);
        char line[REPORT_LINE_SIZE];
        snprintf(line, sizeof line, PASS_NOT_LOCKED_TEXT, queue_lock_refusal());
        const char *lines[] = {line};
        write_run_event(EVENT_PASS_FAILED, lines, 1);
        system_calls.message_box(nullptr, line, QUEUE_CREATION_CAPTION, MB_OK | MB_ICONWARNING);
        return EXIT_QUEUES_NOT_CREATED;
    }
    finish_replacements(&recovery);
    create_queues();
    release_queue_lock();
    system_calls.sleep(WAIT_WINDOW_PAUSE_MS);
    if (progress != nullptr)
        DestroyWindow(progress);
    show_recovery_report(recovery, batch_environment());
    write_recovery_event(recovery);
    write_pass_event();
    show_pass_report(batch_environment());
    if (pass_report_count() > 0 || jobvex_unusable())
        return EXIT_QUEUES_NOT_CREATED;
    return exit_code_after_recovery(EXIT_DONE, recovery);
}

}  // namespace

void set_quiet_mode(const char *command_line)
{
    int32_t quiet = run_mode(command_line) == RUN_QUIET ? 1 : -1;
    product_flag(FLAG_WRITE, PRODUCT_NONE, &quiet);
}

int run_trellis(HINSTANCE instance, const char *command_line)
{
    program_instance = instance;
    set_quiet_mode(command_line);
    RunMode mode = run_mode(command_line);
    if (mode == RUN_USAGE) {
        show_usage();
        return EXIT_DONE;
    }
    if (mode == RUN_EXTRA_WORDS || mode == RUN_NOT_AN_OPTION) {
        // A script that wrote more than the option, or mistyped it, learns
        // how to write it, and nothing runs on a guess of what was meant.
        // Never in a box: no one may be at the screen to close it.
        write_usage();
        return EXIT_BAD_OPTIONS;
    }
    if (mode == RUN_LIST || mode == RUN_APPLY || mode == RUN_SYNC || mode == RUN_CHECK)
        return run_windowless(mode);
    if (!zynmount_ready(NO_EVENT_WHEN_UNUSABLE))
        return EXIT_QUEUES_NOT_CREATED;
    if (!batch_service_present()) {
        warn_missing_service((uint32_t)time(nullptr));
        return EXIT_DONE;
    }
    // Before anything looks at the queues, so that quiet mode's test and the
    // dialog see the queue that a replacement cut short was to leave.
    static RecoveryReport recovery;
    finish_before_dialog(&recovery);
    if (mode == RUN_QUIET) {
        // Decided before any window: a log-on script runs this at every
        // log-on, and a dialog made only to be ended flashes on the screen.
        int lacking[PRODUCT_COUNT];
        if (products_lacking_queues(lacking) == 0)
            return exit_code_after_recovery(EXIT_NOTHING_TO_DO, recovery);
        keep_products_lacking_queues(lacking);
    }
    INT_PTR end_code =
        DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, main_dialog_proc, 0);
    write_queue_list_save_event();
    if (end_code == -1)
        return EXIT_NO_DIALOG;
    if (end_code == DIALOG_CREATE)
        return exit_code_after_recovery(run_creation_pass(instance), recovery);
    return (int)end_code;
}
