// Safe save of queue.lst: the new content is written to a temporary file in
// the same directory, flushed, closed and checked at every step. Right
// before replacing, the file now at the path is compared with what the
// reader saw; a file the user has not seen is replaced only after a Yes.
// The replace keeps the old file's attributes and security, and the file it
// displaced is checked too, so that a save made by someone else in the same
// moment is never lost unasked. A failure anywhere leaves the old file alone.
#include "store/queue_list_save.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/error_text.h"
#include "common/program_instance.h"
#include "common/system_calls.h"
#include "store/queue_list_content.h"
#include "store/queue_list_location.h"
#include "store/queue_list_snapshot.h"

namespace {

const int TEMP_SUFFIX_SIZE = 40;
const int TEMP_ATTEMPTS = 100;
const int REASON_SIZE = QUEUE_LIST_REASON_SIZE;
const int HAPPENED_SIZE = 2 * QUEUE_LIST_PATH_SIZE + QUEUE_LIST_REASON_SIZE;
const int QUESTION_SIZE = QUEUE_LIST_PATH_SIZE + HAPPENED_SIZE + 100;
// Looks and replaces tried while other saves keep coming in between.
const int SAVE_ATTEMPTS = 5;
const DWORD REPLACE_FLAGS = REPLACEFILE_WRITE_THROUGH | REPLACEFILE_IGNORE_MERGE_ERRORS;
// What the new file takes over from the old one. Windows copies them in
// the replace; Wine does not, so they are set on the new file beforehand.
const DWORD KEPT_ATTRIBUTES = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
const char LEFT_UNCHANGED[] = "The file was left unchanged.";
const char CHANGED_BY_OTHER[] = "The file holds what another program or workstation saved.";
// Another save's replace takes the old file away for a moment: a file
// that was there and seems gone is looked for again before anyone is asked.
const int ABSENT_LOOKS = 5;
const DWORD ABSENT_PAUSE_MS = 50;

// The reason of a failed run-time library call: the system error behind it
// when there is one, else the library's own.
void runtime_reason(char *reason, size_t size)
{
    if (_doserrno != 0)
        error_text(static_cast<DWORD>(_doserrno), reason, size);
    else
        snprintf(reason, size, "%s", strerror(errno));
}

void clear_runtime_errors()
{
    errno = 0;
    _doserrno = 0;
}

void describe_outcome(char *failure, size_t failure_size, const char *path, const char *step,
                      const char *reason, const char *outcome)
{
    snprintf(failure, failure_size, "The configuration could not be saved to %s.\n%s: %s\n%s",
             path, step, reason, outcome);
}

void describe(char *failure, size_t failure_size, const char *path, const char *step,
              const char *reason)
{
    describe_outcome(failure, failure_size, path, step, reason, LEFT_UNCHANGED);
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
        error_text(GetLastError(), reason, reason_size);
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
    if (system_calls.queue_list_write_step(content, 1, length, file) != length || fflush(file) != 0) {
        *step = "Writing the new file";
        runtime_reason(reason, reason_size);
        ok = false;
    } else if (!FlushFileBuffers(handle)) {
        *step = "Writing the new file";
        error_text(GetLastError(), reason, reason_size);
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

// What became of queue.lst since the look the configuration was made from,
// in plain words; raced when that look was taken during this save.
void what_happened(const QueueListSnapshot &before, const QueueListSnapshot &now, bool raced,
                   char *text, size_t size)
{
    bool same_path = lstrcmpiA(before.path, now.path) == 0;
    if (raced) {
        snprintf(text, size, "%s",
                 "Another program or workstation changed this file while trellis was saving it.");
    } else if (before.location_unknown) {
        snprintf(text, size,
                 "trellis could not know where queue.lst is, so it has not read this file:\n%s",
                 before.reason);
    } else if (before.found == QUEUE_LIST_UNREADABLE) {
        if (same_path)
            snprintf(text, size, "trellis could not read this file when it started:\n%s",
                     before.reason);
        else
            snprintf(text, size, "trellis could not read %s when it started:\n%s", before.path,
                     before.reason);
    } else if (before.found == QUEUE_LIST_ABSENT) {
        if (same_path)
            snprintf(text, size, "%s",
                     "There was no such file when trellis started: another program or "
                     "workstation has created it since.");
        else
            snprintf(text, size,
                     "When trellis started there was no queue.lst at %s. This file holds a "
                     "configuration that trellis has not read.",
                     before.path);
    } else if (now.found == QUEUE_LIST_ABSENT) {
        if (same_path)
            snprintf(text, size, "%s", "This file was removed since trellis read it.");
        else
            snprintf(text, size,
                     "trellis read its configuration from %s when it started. There is no "
                     "queue.lst here.",
                     before.path);
    } else if (same_path) {
        snprintf(text, size, "%s",
                 "This file was changed since trellis read it, by another program or "
                 "workstation.");
    } else {
        snprintf(text, size,
                 "trellis read its configuration from %s when it started. This file holds a "
                 "different configuration, which trellis has not read.",
                 before.path);
    }
}

// Yes when the user agrees to replace (or create) a file trellis has not read.
bool user_agrees(const QueueListSnapshot &before, const QueueListSnapshot &now, bool raced)
{
    char happened[HAPPENED_SIZE];
    what_happened(before, now, raced, happened, sizeof happened);
    char question[QUESTION_SIZE];
    snprintf(question, sizeof question, "%s\n\n%s\n\n%s", now.path, happened,
             now.found == QUEUE_LIST_ABSENT ? "Save this configuration to it?"
                                            : "Replace it with this configuration?");
    return system_calls.message_box(nullptr, question, QUEUE_CREATION_CAPTION,
                                    MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

void look_before_replacing(const char *path, const QueueListSnapshot &before,
                           QueueListSnapshot *now)
{
    take_queue_list_snapshot(path, now, nullptr);
    for (int look = 1; look < ABSENT_LOOKS && now->found == QUEUE_LIST_ABSENT &&
                       before.found == QUEUE_LIST_READ;
         look++) {
        system_calls.sleep(ABSENT_PAUSE_MS);
        take_queue_list_snapshot(path, now, nullptr);
    }
}

enum ReplaceOutcome {
    REPLACE_DONE,
    REPLACE_RACED,   // another save came in between: the file holds what it saved
    REPLACE_FAILED,  // the file is as it was; reason says why
    REPLACE_KEPT_ASIDE,  // the file holds this configuration, the other save's file is in backup
};

// Puts the new file where none was; a file created in the meantime is not
// replaced.
ReplaceOutcome create_file(const char *temp, const char *path, char *reason, size_t reason_size)
{
    if (MoveFileExA(temp, path, MOVEFILE_WRITE_THROUGH))
        return REPLACE_DONE;
    DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return REPLACE_RACED;
    error_text(error, reason, reason_size);
    return REPLACE_FAILED;
}

// Replaces the file that was looked at, keeping its attributes and
// security. The file displaced goes to backup first: when it is not the one
// looked at, another save came in between, and its file is put back.
ReplaceOutcome replace_file(const char *temp, const char *path, const char *backup,
                            const QueueListSnapshot &looked_at, char *reason, size_t reason_size)
{
    SetFileAttributesA(temp, looked_at.attributes & KEPT_ATTRIBUTES);
    if (!ReplaceFileA(path, temp, backup, REPLACE_FLAGS, nullptr, nullptr)) {
        DWORD error = GetLastError();
        // A replace that failed half-way may have left the old file under
        // the backup name only.
        if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
            MoveFileExA(backup, path, MOVEFILE_WRITE_THROUGH);
        else
            DeleteFileA(backup);
        // The file went away between the look and the replace: another
        // save was replacing it.
        if (error == ERROR_FILE_NOT_FOUND)
            return REPLACE_RACED;
        error_text(error, reason, reason_size);
        return REPLACE_FAILED;
    }
    QueueListSnapshot displaced;
    take_queue_list_snapshot(backup, &displaced, nullptr);
    if (same_queue_list_bytes(displaced, looked_at)) {
        DeleteFileA(backup);
        return REPLACE_DONE;
    }
    if (ReplaceFileA(path, backup, nullptr, REPLACE_FLAGS, nullptr, nullptr))
        return REPLACE_RACED;
    return REPLACE_KEPT_ASIDE;
}

}  // namespace

int save_queue_list_file(const char *path, const QueueListSnapshot *seen, char *failure,
                         size_t failure_size)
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

    // The look the configuration stands on: the reader's, then the one the
    // user agreed to replace.
    QueueListSnapshot before = *seen;
    bool raced = false;
    for (int attempt = 0; attempt < SAVE_ATTEMPTS; attempt++) {
        char temp[QUEUE_LIST_PATH_SIZE + TEMP_SUFFIX_SIZE];
        DWORD error = 0;
        HANDLE handle = create_temporary(path, temp, sizeof temp, &error);
        if (handle == INVALID_HANDLE_VALUE) {
            error_text(error, reason, sizeof reason);
            describe(failure, failure_size, path, "Creating a new file in its directory",
                     reason);
            return 0;
        }
        const char *step = "";
        if (!fill_temporary(handle, content, static_cast<size_t>(length), reason, sizeof reason,
                            &step)) {
            DeleteFileA(temp);
            describe(failure, failure_size, path, step, reason);
            return 0;
        }

        QueueListSnapshot now;
        look_before_replacing(path, before, &now);
        const char *refusal = nullptr;
        if (now.found == QUEUE_LIST_UNREADABLE) {
            step = "Reading the file before replacing it";
            refusal = now.reason;
        } else if (now.found == QUEUE_LIST_READ && (now.attributes & FILE_ATTRIBUTE_READONLY)) {
            step = "Replacing the file";
            refusal = "The file is read-only.";
        } else if (!same_queue_list_found(before, now) && !user_agrees(before, now, raced)) {
            step = "Replacing the file";
            refusal = "You chose to keep it as it is.";
        }
        if (refusal != nullptr) {
            DeleteFileA(temp);
            describe(failure, failure_size, path, step, refusal);
            return 0;
        }
        before = now;

        char backup[QUEUE_LIST_PATH_SIZE + TEMP_SUFFIX_SIZE + 4];
        snprintf(backup, sizeof backup, "%s.old", temp);
        ReplaceOutcome outcome = now.found == QUEUE_LIST_ABSENT
                                     ? create_file(temp, path, reason, sizeof reason)
                                     : replace_file(temp, path, backup, now, reason, sizeof reason);
        DeleteFileA(temp);
        switch (outcome) {
        case REPLACE_DONE:
            return 1;
        case REPLACE_FAILED: {
            QueueListSnapshot after;
            take_queue_list_snapshot(path, &after, nullptr);
            describe_outcome(failure, failure_size, path, "Replacing the file", reason,
                             same_queue_list_found(after, now) ? LEFT_UNCHANGED : CHANGED_BY_OTHER);
            return 0;
        }
        case REPLACE_KEPT_ASIDE: {
            char kept[sizeof backup + 100];
            snprintf(kept, sizeof kept,
                     "The file holds this configuration; the file it replaced was kept as %s.",
                     backup);
            describe_outcome(failure, failure_size, path, "Replacing the file",
                             "Another program or workstation saved it at the same moment.", kept);
            return 0;
        }
        case REPLACE_RACED:
            raced = true;
            break;
        }
    }
    describe_outcome(failure, failure_size, path, "Replacing the file",
                     "Other programs or workstations kept changing it while trellis was saving.",
                     CHANGED_BY_OTHER);
    return 0;
}

void tell_queue_list_failure(const char *failure, int batch_job)
{
    if (batch_job) {
        printf("\nWrite failure: %s\n\n", failure);
        fflush(stdout);
        return;
    }
    system_calls.message_box(nullptr, failure, QUEUE_CREATION_CAPTION, MB_ICONERROR | MB_OK);
}
