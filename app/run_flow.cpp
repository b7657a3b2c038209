#include "app/run_flow.h"

#include <cstring>
#include <ctime>

#include "common/centre_dialog.h"
#include "app/install_age.h"
#include "common/product_flags.h"
#include "common/program_instance.h"
#include "common/system_calls.h"
#include "batch/creation_pass.h"
#include "batch/jobvex_binding.h"
#include "batch/pass_report.h"
#include "batch/queue_key.h"
#include "dialog/main_dialog.h"
#include "common/resource_ids.h"
#include "store/batch_environment.h"
#include "products/registry_values.h"

namespace {

const char BATCH_SERVICE_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service";
const char SHELL_INSTALL_KEY[] = "SOFTWARE\\QUORVANTIS\\ZY_SHELL\\06.00";
const char ZYN2D_INSTALL_KEY[] = "SOFTWARE\\QUORVANTIS\\ZYN2D\\CurrentVersion";

const char MISSING_SERVICE_CAPTION[] = "ZYShell Warning";
const char MISSING_SERVICE_TEXT[] =
    "NQS is not Installed in this workstation. \n Note that batch services WILL NOT be "
    "available.\n\nPlease see Administrator for assistance.  ";

HKEY open_for_values(const char *path)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// The install date of the key, when it holds a 4-byte number.
int read_install_date(HKEY key, uint32_t *install_date)
{
    DWORD type = 0;
    BYTE data[8];
    DWORD size = sizeof data;
    if (RegQueryValueExA(key, "InstallDate", nullptr, &type, data, &size) != ERROR_SUCCESS)
        return 0;
    return registry_number(type, data, size, install_date);
}

}  // namespace

void set_quiet_mode(const char *command_line)
{
    int32_t quiet = command_line != nullptr && strcmp(command_line, "-q") == 0 ? 1 : -1;
    product_flag(FLAG_WRITE, PRODUCT_NONE, &quiet);
}

int batch_service_present()
{
    return hklm_key_exists(BATCH_SERVICE_KEY);
}

void warn_missing_service(uint32_t now)
{
    HKEY key = open_for_values(SHELL_INSTALL_KEY);
    if (key == nullptr)
        key = open_for_values(ZYN2D_INSTALL_KEY);
    if (key == nullptr)
        return;
    uint32_t install_date = 0;
    int known = read_install_date(key, &install_date);
    RegCloseKey(key);
    if (known && installed_recently(now, install_date))
        system_calls.message_box(nullptr, MISSING_SERVICE_TEXT, MISSING_SERVICE_CAPTION,
                                 MB_TASKMODAL | MB_ICONWARNING | MB_OK);
}

int run_trellis(HINSTANCE instance, const char *command_line)
{
    program_instance = instance;
    set_quiet_mode(command_line);
    if (!batch_service_present()) {
        warn_missing_service((uint32_t)time(nullptr));
        return 0;
    }
    INT_PTR end_code = DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                       main_dialog_proc, 0);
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
