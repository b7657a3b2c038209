#include "app/run_flow.h"

#include <ctime>

#include "app/command_options.h"
#include "app/service_check.h"
#include "app/usage_text.h"
#include "app/windowless_run.h"
#include "common/centre_dialog.h"
#include "common/product_flags.h"
#include "common/program_instance.h"
#include "common/system_calls.h"
#include "batch/creation_pass.h"
#include "batch/jobvex_binding.h"
#include "batch/pass_report.h"
#include "batch/products_lacking_queues.h"
#include "batch/queue_key.h"
#include "dialog/main_dialog.h"
#include "common/resource_ids.h"
#include "common/batch_environment.h"

// The dialog's end codes are the program's exit codes.
static_assert(DIALOG_CREATE == EXIT_DONE && DIALOG_CANCEL == EXIT_CANCELLED &&
                  DIALOG_EXIT == EXIT_CHOICES_KEPT && DIALOG_NOTHING_TO_DO == EXIT_NOTHING_TO_DO,
              "a dialog's end code is handed on as the exit code");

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
    if (mode == RUN_EXTRA_WORDS) {
        // A script that wrote more than the option learns how to write it,
        // and nothing runs on a guess of what was meant. Never in a box: no
        // one may be at the screen to close it.
        write_usage();
        return EXIT_EXTRA_WORDS;
    }
    if (mode == RUN_LIST || mode == RUN_APPLY || mode == RUN_SYNC)
        return run_windowless(mode);
    if (!batch_service_present()) {
        warn_missing_service((uint32_t)time(nullptr));
        return EXIT_DONE;
    }
    if (mode == RUN_QUIET) {
        // Decided before any window: a log-on script runs this at every
        // log-on, and a dialog made only to be ended flashes on the screen.
        int lacking[PRODUCT_COUNT];
        if (products_lacking_queues(lacking) == 0)
            return EXIT_NOTHING_TO_DO;
        keep_products_lacking_queues(lacking);
    }
    INT_PTR end_code =
        DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, main_dialog_proc, 0);
    if (end_code == -1)
        return EXIT_NO_DIALOG;
    if (end_code == DIALOG_CREATE) {
        HWND progress = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PROGRESS), nullptr,
                                           centre_dialog_proc, 0);
        // The pass runs without a message loop: paint the window once so that
        // its text is on screen while the user waits.
        if (progress != nullptr)
            UpdateWindow(progress);
        create_queues();
        system_calls.sleep(WAIT_WINDOW_PAUSE_MS);
        if (progress != nullptr)
            DestroyWindow(progress);
        show_pass_report(batch_environment());
        if (pass_report_count() > 0 || jobvex_unusable())
            return EXIT_QUEUES_NOT_CREATED;
    }
    return (int)end_code;
}
