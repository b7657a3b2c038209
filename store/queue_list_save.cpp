// Safe save of queue.lst: the new content is written to a temporary file in
// the same directory, flushed, closed and checked at every step, and only
// then moved over the old file. A failure anywhere leaves the old file alone.
#include "store/queue_list_save.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/system_calls.h"
#include "store/queue_list_content.h"
#include "store/queue_list_location.h"
#include "store/queue_list_reader.h"

size_t (*queue_list_write_step)(const void *data, size_t size, size_t count,
                                FILE *file) = fwrite;

namespace {

const char FAILURE_CAPTION[] = "ZYN Queue Creation message";
const int TEMP_SUFFIX_SIZE = 40;
const int TEMP_ATTEMPTS = 100;
const int REASON_SIZE = 512;

// The system's text for an error code, without its line end.
void system_reason(DWORD code, char *reason, size_t size)
{
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, 0, reason, static_cast<DWORD>(size), nullptr);
    if (n == 0)
        snprintf(reason, size, "error %lu", static_cast<unsigned long>(code));
    trim_trailing_controls(reason);
}

// The reason of a failed run-time library call: the system error behind it
// when there is one, else the library's own.
void runtime_reason(char *reason, size_t size)
{
    if (_doserrno != 0)
        system_reason(static_cast<DWORD>(_doserrno), reason, size);
    else
        snprintf(reason, size, "%s", strerror(errno));
}

void clear_runtime_errors()
{
    errno = 0;
    _doserrno = 0;
}

void describe(char *failure, size_t failure_size, const char *path, const char *step,
              const char *reason)
{
    snprintf(failure, failure_size,
             "The configuration could not be saved to %s.\n%s: %s\nThe file was left unchanged.",
             path, step, reason);
}

// Creates a file of a name no one else uses, next to path.
HANDLE create_temporary(const char *path, char *temp, size_t temp_size, DWORD *error)
{
    DWORD process = GetCurrentProcessId();
    for (int attempt = 0; attempt < TEMP_ATTEMPTS; attempt++) {
        snprintf(temp, temp_size, "%s.%lu-%d.tmp", path, static_cast<unsigned long>(process),
                 attempt);
        HANDLE h = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            return h;
        *error = GetLastError();
        if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS)
            break;
    }
    temp[0] = '\0';
    return INVALID_HANDLE_VALUE;
}

// Writes, flushes and closes the content into the open temporary file;
// the handle is closed whatever happens. Returns 1 when all of it is on disk.
int fill_temporary(HANDLE handle, const char *content, size_t length, char *reason,
                   size_t reason_size, const char **step)
{
    *step = "Preparing the new file";
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_TEXT);
    if (fd < 0) {
        system_reason(GetLastError(), reason, reason_size);
        CloseHandle(handle);
        return 0;
    }
    FILE *file = _fdopen(fd, "w");
    if (file == nullptr) {
        runtime_reason(reason, reason_size);
        _close(fd);
        return 0;
    }
    clear_runtime_errors();
    bool ok = true;
    if (queue_list_write_step(content, 1, length, file) != length || fflush(file) != 0) {
        *step = "Writing the new file";
        runtime_reason(reason, reason_size);
        ok = false;
    } else if (!FlushFileBuffers(handle)) {
        *step = "Writing the new file";
        system_reason(GetLastError(), reason, reason_size);
        ok = false;
    }
    clear_runtime_errors();
    if (fclose(file) != 0 && ok) {
        *step = "Closing the new file";
        runtime_reason(reason, reason_size);
        ok = false;
    }
    return ok ? 1 : 0;
}

}  // namespace

int save_queue_list_file(const char *path, char *failure, size_t failure_size)
{
    char reason[REASON_SIZE];
    char content[QUEUE_LIST_CONTENT_SIZE];
    int length = format_queue_list(content, sizeof content);
    if (length < 0) {
        describe(failure, failure_size, path, "Formatting the configuration",
                 "the content is too large");
        return 0;
    }

    if (strlen(path) >= static_cast<size_t>(QUEUE_LIST_PATH_SIZE)) {
        describe(failure, failure_size, path, "Creating a new file in its directory",
                 "the path is too long");
        return 0;
    }
    char temp[QUEUE_LIST_PATH_SIZE + TEMP_SUFFIX_SIZE];
    DWORD error = 0;
    HANDLE handle = create_temporary(path, temp, sizeof temp, &error);
    if (handle == INVALID_HANDLE_VALUE) {
        system_reason(error, reason, sizeof reason);
        describe(failure, failure_size, path, "Creating a new file in its directory", reason);
        return 0;
    }

    const char *step = "";
    int saved = fill_temporary(handle, content, static_cast<size_t>(length), reason,
                               sizeof reason, &step);
    if (saved && !MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        step = "Replacing the file";
        system_reason(GetLastError(), reason, sizeof reason);
        saved = 0;
    }
    if (!saved) {
        DeleteFileA(temp);
        describe(failure, failure_size, path, step, reason);
    }
    return saved;
}

void tell_queue_list_failure(const char *failure, int batch_job)
{
    if (batch_job) {
        printf("\nWrite failure: %s\n\n", failure);
        fflush(stdout);
        return;
    }
    system_calls.message_box(nullptr, failure, FAILURE_CAPTION, MB_ICONERROR | MB_OK);
}
