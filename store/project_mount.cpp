#include "store/project_mount.h"

#include <windows.h>

#include <cstdio>

#include "common/batch_environment.h"
#include "common/suite_library.h"
#include "common/system_calls.h"
#include "common/text_copy.h"
#include "common/zynmount_binding.h"

namespace {

const int WARNING_BOX_ORDINAL = 333;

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
    // Freed only after the call above has returned, since warning_box points into this library.
    if (forms != nullptr)
        FreeLibrary(forms);
}

int mount_project_directory(const char *address, const char *file, char *directory, char *message,
                            size_t message_size)
{
    const char *failure = nullptr;
    int mounted = zynmount_filesystem_mount(address, file, directory, &failure);
    copy_text(message, message_size, "");
    if (!mounted) {
        if (failure == nullptr)
            failure = "";
        // Kept for the caller: the library's text lasts only until the next
        // call into it.
        copy_text(message, message_size, failure);
        if (batch_environment()) {
            printf("\nMount failure: %s\n\n", failure);
            fflush(stdout);
        } else {
            show_mount_warning(failure);
        }
    }
    return mounted;
}
