// ZYNMOUNT_unmount_all: disconnects every drive that this library connected
// in the process, reporting each one that stays connected.
#include <windows.h>

#include <cstdio>

#include "common/batch_environment.h"
#include "common/error_text.h"
#include "mount/mount_calls.h"
#include "mount/mount_state.h"
#include "mount/system_text.h"
#include "mount/zynmount.h"

namespace {

const int LAST_RUNTIME_DESCRIPTOR = 40;
// Each drive whose first attempt fails costs one such pause, so a full table of 26 can add 78
// seconds.
const DWORD RETRY_PAUSE_MS = 3000;
const int DISMOUNT_MESSAGE_SIZE = 512;

// A batch job's log is its standard output, whose descriptor is closed
// before disconnecting; a duplicate of the handle keeps the log reachable.
HANDLE keep_job_output()
{
    // A process may have no standard output, so both a null and an invalid handle lead to the one
    // "no log" value that write_job_output tests.
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE copy = INVALID_HANDLE_VALUE;
    if (output == nullptr || output == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), output, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return INVALID_HANDLE_VALUE;
    return copy;
}

// Writes text as the runtime's text mode would: each line end as CR LF.
void write_job_output(HANDLE output, const char *text)
{
    if (output == INVALID_HANDLE_VALUE)
        return;
    // Twice the message size leaves room for line ends that grow to two bytes, plus the words
    // around the message.
    char buffer[2 * DISMOUNT_MESSAGE_SIZE + 64];
    size_t length = 0;
    // Each pass may write two bytes, so it needs both free; a longer text is cut without splitting
    // a CR LF pair.
    for (; *text != '\0' && length + 2 < sizeof buffer; text++) {
        if (*text == '\n')
            buffer[length++] = '\r';
        buffer[length++] = *text;
    }
    DWORD written;
    WriteFile(output, buffer, (DWORD)length, &written, nullptr);
}

void report_failure(const MountedDrive &entry, DWORD status, DWORD last_error, int batch,
                    HANDLE job_output)
{
    char message[DISMOUNT_MESSAGE_SIZE];
    // The provider keeps its own text for this status only; other failures are described from the
    // system's error code.
    if (status == ERROR_EXTENDED_ERROR) {
        char error_text[256];
        char provider[256];
        provider_error_text(error_text, provider);
        snprintf(message, sizeof message, "%s: %s Error Unmounting LocalName=%s RemoteName=%s",
                 provider, error_text, entry.local_name, entry.remote_name);
    } else {
        char system_text[DISMOUNT_MESSAGE_SIZE];
        system_message(last_error, system_text, sizeof system_text);
        snprintf(message, sizeof message, "%d - %s Error Unmounting LocalName=%s RemoteName=%s",
                 (int)last_error, system_text, entry.local_name, entry.remote_name);
    }
    if (batch) {
        // The added words and line ends take 21 bytes, so the 32 extra ones hold them even around
        // a full message.
        char line[DISMOUNT_MESSAGE_SIZE + 32];
        snprintf(line, sizeof line, "\nDismount failure: %s\n\n", message);
        write_job_output(job_output, line);
    } else {
        mount_calls.message_box(nullptr, message, "WNetCancelConnection2 (Win32)",
                                MB_OK | MB_ICONERROR);
    }
}

}  // namespace

void ZYNMOUNT_unmount_all(void)
{
    int batch = batch_environment();
    HANDLE job_output = INVALID_HANDLE_VALUE;
    if (batch) {
        // The duplicate must be made before the loop below, which closes the descriptor of
        // standard output as well.
        job_output = keep_job_output();
        for (int descriptor = 0; descriptor <= LAST_RUNTIME_DESCRIPTOR; descriptor++)
            mount_calls.close_descriptor(descriptor);
    }
    for (MountedDrive &entry : mounted_drives) {
        if (!entry.in_use)
            continue;
        // Without force, the system refuses to disconnect a drive that still has open files,
        // rather than cutting them off.
        DWORD status = mount_calls.wnet_cancel_connection2(entry.local_name, 0, FALSE);
        // Read straight after the call, before another system call can replace it; the retry below
        // does the same.
        DWORD last_error = GetLastError();
        if (status != NO_ERROR) {
            mount_calls.sleep(RETRY_PAUSE_MS);
            status = mount_calls.wnet_cancel_connection2(entry.local_name, 0, FALSE);
            last_error = GetLastError();
        }
        if (status == NO_ERROR) {
            // The entry is released only on success. A drive that stays connected keeps its names
            // for the report and is tried again by the next call.
            entry.in_use = 0;
            entry.local_name[0] = '\0';
            entry.remote_name[0] = '\0';
        } else {
            report_failure(entry, status, last_error, batch, job_output);
        }
    }
    // Closes only the duplicate, and only after the last possible report.
    if (job_output != INVALID_HANDLE_VALUE)
        CloseHandle(job_output);
}
