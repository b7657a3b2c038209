/*
 * Asks the registry alone about the batch service: a key that opens counts as the service being
 * there, whether or not it runs. The warning path reads an install date, turns it into a number
 * and lets installed_recently judge it against the time the caller passes in.
 */
#include "app/service_check.h"

#include <windows.h>

#include "app/install_age.h"
#include "common/product_catalogue.h"
#include "common/registry_key.h"
#include "common/system_calls.h"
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
        // The first call had size by address, so it is set back to the buffer's 8 bytes before the
        // next read.
        size = sizeof data;
        found = read_hklm_value(ZYN2D_INSTALL_KEY, "InstallDate", &type, data, &size);
    }
    return found == HKLM_VALUE_READ && registry_number(type, data, size, install_date);
}

}  // namespace

int batch_service_present()
{
    return hklm_key_exists(BATCH_SERVICE_KEY);
}

void warn_missing_service(uint32_t now)
{
    uint32_t install_date = 0;
    int known = read_install_date(&install_date);
    // known is tested first, so the initial 0 is not judged as a date when none was read.
    if (known && installed_recently(now, install_date))
        system_calls.message_box(nullptr, MISSING_SERVICE_TEXT, MISSING_SERVICE_CAPTION,
                                 MB_TASKMODAL | MB_ICONWARNING | MB_OK);
}
