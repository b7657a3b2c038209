#include "store/project_mount.h"

#include <windows.h>

#include <cstdio>

#include "common/suite_library.h"
#include "common/system_calls.h"
#include "mount/zynmount.h"
#include "common/batch_environment.h"

namespace {

const int WARNING_BOX_ORDINAL = 333;

bool mount_failed = false;

typedef int(__cdecl *WarningBox)(int, int, int, const char *title, int, const char *title_font,
                                 double title_size, const char *text, int, const char *text_font,
                                 double text_size, int, int);

}  // namespace

void show_mount_warning(const char *message)
{
    HMODULE forms = load_suite_library("velmora2.dll", nullptr);
    WarningBox warning_box =
        forms != nullptr
            ? (WarningBox)(void *)GetProcAddress(forms, MAKEINTRESOURCEA(WARNING_BOX_ORDINAL))
            : nullptr;
    if (warning_box != nullptr)
        warning_box(1, -1, -1, "WARNING", 3, "dutch801b", 30.0, message, 2, "dutch801i", 18.0, 3,
                    40);
    else
        system_calls.message_box(nullptr, message, "WARNING", MB_OK | MB_ICONWARNING);
    if (forms != nullptr)
        FreeLibrary(forms);
}

int mount_project_directory(const char *address, const char *file, char *directory)
{
    const char *message = nullptr;
    int mounted = ZYNMOUNT_filesystem_mount(address, file, directory, &message);
    if (!mounted) {
        mount_failed = true;
        if (message == nullptr)
            message = "";
        if (batch_environment()) {
            printf("\nMount failure: %s\n\n", message);
            fflush(stdout);
        } else {
            show_mount_warning(message);
        }
    }
    return mounted;
}

int project_mount_failed()
{
    return mount_failed ? 1 : 0;
}
