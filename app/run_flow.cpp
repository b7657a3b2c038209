#include "app/run_flow.h"

#include <cstring>
#include <ctime>

#include "app/command_options.h"
#include "app/event_log.h"
#include "app/install_age.h"
#include "app/run_lock.h"
#include "app/usage_text.h"
#include "app/windowless_run.h"
#include "common/centre_dialog.h"
#include "common/product_flags.h"
#include "common/program_instance.h"
#include "common/registry_key.h"
#include "common/system_calls.h"
#include "batch/creation_pass.h"
#include "batch/jobvex_binding.h"
#include "batch/pass_report.h"
#include "batch/products_lacking_queues.h"
#include "batch/queue_key.h"
#include "dialog/main_dialog.h"
#include "common/resource_ids.h"
#include "store/batch_environment.h"
#include "products/registry_values.h"

namespace {

const char BATCH_SERVICE_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service";

const char MISSING_SERVICE_CAPTION[] = "ZYShell Warning";
const char MISSING_SERVICE_TEXT[] =
    "NQS is not Installed in this workstation. \n Note that batch services WILL NOT be "
    "available.\n\nPlease see Administrator for assistance.  ";

// The install date of ZY_Shell's installation key, or of ZYN2D's when
// ZY_Shell's does not open, when it holds a 4-byte number.
int read_install_date(uint32_t *install_date)
{
    DWORD type = 0;
    BYTE data[8];
    DWORD size = sizeof data;
    int found = read_hklm_value(SHELL_INSTALL_KEY, "InstallDate", &type, data, &size);
    if (found == HKLM_KEY_MISSING) {
        size = sizeof data;
        found = read_hklm_value(ZYN2D_INSTALL_KEY, "InstallDate", &type, data, &size);
    }
    return found == HKLM_VALUE_READ && registry_number(type, data, size, install_date);
}

const char PASS_DONE_TEXT[] = "The dialog's creation pass did all it was asked.";
const char PASS_UNUSABLE_TEXT[] =
    "The dialog's creation pass created no queue: the batch service's library could not be used.";

// The event of a creation pass from the dialog: that all was done, that the
// library could not be used, or the pass's report as its box shows it.
void write_pass_event()
{
    static const char *lines[MAX_REPORT_LINES + 1];
    int count = pass_report_count();
    if (count == 0 && !jobvex_unusable()) {
        lines[0] = PASS_DONE_TEXT;
        write_run_event(EVENT_PASS_DONE, lines, 1);
        return;
    }
    if (count == 0) {
        lines[0] = PASS_UNUSABLE_TEXT;
        write_run_event(EVENT_PASS_NOT_DONE, lines, 1);
        return;
    }
    lines[0] = PASS_REPORT_HEADING;
    for (int i = 0; i < count; i++)
        lines[i + 1] = pass_report_line(i);
    write_run_event(EVENT_PASS_NOT_DONE, lines, count + 1);
}

// The creation pass under the progress window, and its report; answers the
// exit code.
int run_creation_pass(HINSTANCE instance)
{
    HWND progress = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PROGRESS), nullptr,
                                       centre_dialog_proc, 0);
    // The pass runs without a message loop: paint the window once so that
    // its text is on screen while the user waits.
    if (progress != nullptr)
        UpdateWindow(progress);
    if (!hold_queue_lock()) {
        if (progress != nullptr)
            DestroyWindow(progress);
        const char *busy[] = {QUEUE_LOCK_BUSY_TEXT};
        system_calls.message_box(nullptr, QUEUE_LOCK_BUSY_TEXT, QUEUE_CREATION_CAPTION,
                                 MB_OK | MB_ICONWARNING);
        write_run_event(EVENT_PASS_NOT_DONE, busy, 1);
        return EXIT_QUEUES_NOT_CREATED;
    }
    create_queues();
    release_queue_lock();
    system_calls.sleep(WAIT_WINDOW_PAUSE_MS);
    if (progress != nullptr)
        DestroyWindow(progress);
    write_pass_event();
    show_pass_report(batch_environment());
    if (pass_report_count() > 0 || jobvex_unusable())
        return EXIT_QUEUES_NOT_CREATED;
    return DIALOG_CREATE;
}

}  // namespace

void set_quiet_mode(const char *command_line)
{
    int32_t quiet = run_mode(command_line) == RUN_QUIET ? 1 : -1;
    product_flag(FLAG_WRITE, PRODUCT_NONE, &quiet);
}

int batch_service_present()
{
    return hklm_key_exists(BATCH_SERVICE_KEY);
}

void warn_missing_service(uint32_t now)
{
    uint32_t install_date = 0;
    int known = read_install_date(&install_date);
    if (known && installed_recently(now, install_date))
        system_calls.message_box(nullptr, MISSING_SERVICE_TEXT, MISSING_SERVICE_CAPTION,
                                 MB_TASKMODAL | MB_ICONWARNING | MB_OK);
}

int run_trellis(HINSTANCE instance, const char *command_line)
{
    program_instance = instance;
    set_quiet_mode(command_line);
    RunMode mode = run_mode(command_line);
    if (mode == RUN_USAGE) {
        show_usage();
        return 0;
    }
    if (mode == RUN_LIST || mode == RUN_APPLY)
        return run_windowless(mode);
    if (!batch_service_present()) {
        warn_missing_service((uint32_t)time(nullptr));
        return 0;
    }
    if (mode == RUN_QUIET) {
        // Decided before any window: a log-on script runs this at every
        // log-on, and a dialog made only to be ended flashes on the screen.
        int lacking[PRODUCT_COUNT];
        if (products_lacking_queues(lacking) == 0)
            return DIALOG_NOTHING_TO_DO;
        keep_products_lacking_queues(lacking);
    }
    INT_PTR end_code = DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                       main_dialog_proc, 0);
    if (end_code == DIALOG_CREATE)
        return run_creation_pass(instance);
    return (int)end_code;
}
