#include "common/zynmount_binding.h"

#include <cstdio>
#include <cstring>

#include "common/error_text.h"
#include "common/library_directories.h"
#include "common/program_directory.h"
#include "common/text_copy.h"

namespace {

const char MOUNT_EXPORT[] = "ZYNMOUNT_filesystem_mount";
const char UNMOUNT_EXPORT[] = "ZYNMOUNT_unmount_all";

bool tried = false;
ZynmountBinding found = {"", ERROR_MOD_NOT_FOUND, nullptr};
ZynmountFilesystemMount mount_call = nullptr;
ZynmountUnmountAll unmount_call = nullptr;

// GetProcAddress gives a generic function pointer; going through void(*)()
// is the documented way to convert it to the export's real type.
template <typename Call> Call export_of(HMODULE library, const char *name)
{
    return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

void bind_once()
{
    tried = true;
    char dir[MAX_PATH + 1];
    program_directory(dir, sizeof dir);
    if (dir[0] == '\0' || !library_path(dir, ZYNMOUNT_LIBRARY, found.path, sizeof found.path)) {
        found.path[0] = '\0';
        found.error = ERROR_FILENAME_EXCED_RANGE;
        return;
    }
    // Its own imports are looked for beside it, as the loader does for a
    // library linked at load time.
    HMODULE library = LoadLibraryExA(found.path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) {
        found.error = GetLastError();
        return;
    }
    ZynmountFilesystemMount mount = export_of<ZynmountFilesystemMount>(library, MOUNT_EXPORT);
    ZynmountUnmountAll unmount = export_of<ZynmountUnmountAll>(library, UNMOUNT_EXPORT);
    if (mount == nullptr || unmount == nullptr) {
        found.error = GetLastError();
        found.missing_export = mount == nullptr ? MOUNT_EXPORT : UNMOUNT_EXPORT;
        FreeLibrary(library);
        return;
    }
    mount_call = mount;
    unmount_call = unmount;
    found.error = 0;
}

// The system's text for a file it could not load may hold "%1" for the
// file's name ("%1 is not a valid Win32 application."): the name goes in.
void name_the_file(const char *reason, const char *file, char *text, size_t size)
{
    const char *insert = strstr(reason, "%1");
    if (insert == nullptr)
        copy_text(text, size, reason);
    else
        snprintf(text, size, "%.*s%s%s", (int)(insert - reason), reason, file, insert + 2);
}

}  // namespace

int bind_zynmount(ZynmountBinding *binding)
{
    if (!tried)
        bind_once();
    if (binding != nullptr)
        *binding = found;
    return mount_call != nullptr;
}

void zynmount_failure_text(const ZynmountBinding &binding, char *text, size_t size)
{
    char system_text[512];
    error_sentence(binding.error, system_text, sizeof system_text);
    char reason[sizeof system_text + MAX_PATH];
    name_the_file(system_text, binding.path[0] != '\0' ? binding.path : ZYNMOUNT_LIBRARY, reason,
                  sizeof reason);
    if (binding.path[0] == '\0')
        snprintf(text, size,
                 "%s could not be looked for: the directory of trellis.exe could not be had: %s",
                 ZYNMOUNT_LIBRARY, reason);
    else if (binding.missing_export != nullptr)
        snprintf(text, size, "%s is not the library trellis needs: it lacks %s: %s", binding.path,
                 binding.missing_export, reason);
    else
        snprintf(text, size, "%s could not be loaded from %s: %s", ZYNMOUNT_LIBRARY, binding.path,
                 reason);
}

int zynmount_filesystem_mount(const char *node, const char *path, char *local_path,
                              const char **message)
{
    if (bind_zynmount(nullptr))
        return mount_call(node, path, local_path, message);
    static char failure[MAX_PATH + 1024];
    zynmount_failure_text(found, failure, sizeof failure);
    local_path[0] = '\0';
    if (message != nullptr)
        *message = failure;
    return 0;
}

void zynmount_unmount_all()
{
    if (bind_zynmount(nullptr))
        unmount_call();
}
