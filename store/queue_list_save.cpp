// Safe save of queue.lst. The new content goes into a temporary file in the
// same directory, written, flushed and closed. Then, with trellis's lock
// beside queue.lst held, the temporary is given the attributes and
// permissions of the file now at the path, that file is read once and
// compared byte for byte with the look the configuration stands on, and
// only when it is the same does the temporary take its place in one
// MoveFileEx, which replaces a file only when that last look found one. At
// every moment the path holds a whole file, the old or the new, and no step
// writes over a file that was not looked at under the lock. A file trellis
// has not read is replaced only after a Yes, and the question is followed
// by another look under the lock: a file saved while the question was open
// is asked about again. A failure anywhere leaves the old file alone.
#include "store/queue_list_save.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "common/error_text.h"
#include "common/program_instance.h"
#include "common/system_calls.h"
#include "store/queue_list_content.h"
#include "store/queue_list_location.h"
#include "store/queue_list_side_files.h"
#include "store/queue_list_snapshot.h"

namespace {

const int REASON_SIZE = QUEUE_LIST_REASON_SIZE;
const int HAPPENED_SIZE = 2 * QUEUE_LIST_PATH_SIZE + QUEUE_LIST_REASON_SIZE;
const int QUESTION_SIZE = QUEUE_LIST_PATH_SIZE + HAPPENED_SIZE + 100;
// Looks under the lock before giving up on a file that keeps changing.
const int SAVE_ROUNDS = 5;
// Replaces tried, each after a new look, while readers hold the file open
// for a moment, and the pause after each.
const int BUSY_TRIES = 10;
const DWORD BUSY_PAUSE_MS = 20;
// What the new file takes over from the old one, set on it before it
// takes the old one's place.
const DWORD KEPT_ATTRIBUTES = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// Room for the old file's permissions: a DACL is at most 64 KiB.
const DWORD SECURITY_SIZE = 65536 + 1024;
const char LEFT_UNCHANGED[] = "The file was left unchanged.";
const char CHANGED_BY_OTHER[] = "The file holds what another program or workstation saved.";
// While another save runs, the file may be changing: only this save is known.
const char NOTHING_WRITTEN[] = "trellis wrote nothing to the file.";
const char NEW_FILE_STEP[] = "Creating a new file in its directory";
const char REPLACE_STEP[] = "Replacing the file";
const char TOO_LONG[] =
    "The path is too long: the names of the files trellis writes beside it "
    "would be longer than the 259 characters Windows allows.";

// Where the text of a failure goes, and the file it is about.
struct SaveFailure {
    char *text;
    size_t size;
    const char *path;
};

enum SaveStep {
    SAVE_DONE,
    SAVE_FAILED,      // the failure is described
    SAVE_ASK,         // the file is not the one looked at before
    SAVE_LOOK_AGAIN,  // a file was created where there was none
    SAVE_BUSY         // a reader has the file open, which Windows lets no one replace
};

void describe_outcome(const SaveFailure &failure, const char *step, const char *reason,
                      const char *outcome)
{
    snprintf(failure.text, failure.size, "The configuration could not be saved to %s.\n%s: %s\n%s",
             failure.path, step, reason, outcome);
}

// The failure of a save that left the file as it was.
void describe_unchanged(const SaveFailure &failure, const char *step, const char *reason)
{
    describe_outcome(failure, step, reason, LEFT_UNCHANGED);
}

void describe_error(const SaveFailure &failure, const char *step, DWORD error)
{
    char reason[REASON_SIZE];
    error_text(error, reason, sizeof reason);
    describe_unchanged(failure, step, error == ERROR_FILENAME_EXCED_RANGE ? TOO_LONG : reason);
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
        runtime_error_text(reason, reason_size);
        _close(fd);
        return 0;
    }
    clear_runtime_errors();
    bool ok = true;
    if (system_calls.queue_list_write_step(content, 1, length, file) != length ||
        fflush(file) != 0) {
        *step = "Writing the new file";
        runtime_error_text(reason, reason_size);
        ok = false;
    } else if (!FlushFileBuffers(handle)) {
        *step = "Writing the new file";
        error_text(GetLastError(), reason, reason_size);
        ok = false;
    }
    clear_runtime_errors();
    if (fclose(file) != 0 && ok) {
        *step = "Closing the new file";
        runtime_error_text(reason, reason_size);
        ok = false;
    }
    return ok ? 1 : 0;
}

bool lock_name_fits(const char *path, const SaveFailure &failure)
{
    char lock[MAX_PATH];
    if (queue_list_side_name(path, QUEUE_LIST_LOCK_SUFFIX, lock, sizeof lock))
        return true;
    describe_unchanged(failure, NEW_FILE_STEP, TOO_LONG);
    return false;
}

// The new content, in a temporary file of its own beside path.
bool write_new_file(const char *path, char *temp, size_t temp_size, const SaveFailure &failure)
{
    char content[QUEUE_LIST_CONTENT_SIZE];
    int length = format_queue_list(content, sizeof content);
    if (length < 0) {
        describe_unchanged(failure, "Formatting the configuration", "the content is too large");
        return false;
    }
    DWORD error = 0;
    HANDLE handle = create_queue_list_temporary(path, temp, temp_size, &error);
    if (handle == INVALID_HANDLE_VALUE) {
        describe_error(failure, NEW_FILE_STEP, error);
        return false;
    }
    char reason[REASON_SIZE];
    const char *step = "";
    if (!fill_temporary(handle, content, static_cast<size_t>(length), reason, sizeof reason,
                        &step)) {
        DeleteFileA(temp);
        describe_unchanged(failure, step, reason);
        return false;
    }
    return true;
}

// How the look trellis started from did not read the file: it could not,
// or there was none; same_path when that look was at this path.
void start_without_file(const QueueListSnapshot &before, bool same_path, char *text, size_t size)
{
    if (before.found == QUEUE_LIST_UNREADABLE && same_path)
        snprintf(text, size, "trellis could not read this file when it started:\n%s",
                 before.reason);
    else if (before.found == QUEUE_LIST_UNREADABLE)
        snprintf(text, size, "trellis could not read %s when it started:\n%s", before.path,
                 before.reason);
    else if (same_path)
        snprintf(text, size, "%s",
                 "There was no such file when trellis started: another program or "
                 "workstation has created it since.");
    else
        snprintf(text, size,
                 "When trellis started there was no queue.lst at %s. This file holds a "
                 "configuration that trellis has not read.",
                 before.path);
}

// How the file at the path differs from the one trellis read at start.
void changed_since_read(const QueueListSnapshot &before, const QueueListSnapshot &now,
                        bool same_path, char *text, size_t size)
{
    if (now.found == QUEUE_LIST_ABSENT && same_path)
        snprintf(text, size, "%s", "This file was removed since trellis read it.");
    else if (now.found == QUEUE_LIST_ABSENT)
        snprintf(text, size,
                 "trellis read its configuration from %s when it started. There is no "
                 "queue.lst here.",
                 before.path);
    else if (same_path)
        snprintf(text, size, "%s",
                 "This file was changed since trellis read it, by another program or "
                 "workstation.");
    else
        snprintf(text, size,
                 "trellis read its configuration from %s when it started. This file holds a "
                 "different configuration, which trellis has not read.",
                 before.path);
}

// What became of queue.lst since the look the configuration was made from,
// in plain words; asked when that look is one the user agreed to replace.
void what_happened(const QueueListSnapshot &before, const QueueListSnapshot &now, bool asked,
                   char *text, size_t size)
{
    bool same_path = lstrcmpiA(before.path, now.path) == 0;
    if (asked)
        snprintf(text, size, "%s",
                 "Another program or workstation saved this file while trellis was asking you "
                 "about it.");
    else if (before.location_unknown)
        snprintf(text, size,
                 "trellis could not know where queue.lst is, so it has not read this file:\n%s",
                 before.reason);
    else if (before.found != QUEUE_LIST_READ)
        start_without_file(before, same_path, text, size);
    else
        changed_since_read(before, now, same_path, text, size);
}

// A read-only file is never replaced: true, with the failure saying so, when
// the file now at the path is one.
bool refused_as_read_only(const QueueListSnapshot &now, const SaveFailure &failure)
{
    if (now.found != QUEUE_LIST_READ || !(now.attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    describe_unchanged(failure, REPLACE_STEP, "The file is read-only.");
    return true;
}

// Whether the file now at the path may be replaced although it is not the
// one looked at before: never when it cannot be read or is read-only,
// otherwise when the user agrees.
bool may_replace(const QueueListSnapshot &before, const QueueListSnapshot &now, bool asked,
                 const SaveFailure &failure)
{
    if (now.found == QUEUE_LIST_UNREADABLE) {
        describe_unchanged(failure, "Reading the file before replacing it", now.reason);
        return false;
    }
    if (refused_as_read_only(now, failure))
        return false;
    char happened[HAPPENED_SIZE];
    what_happened(before, now, asked, happened, sizeof happened);
    char question[QUESTION_SIZE];
    snprintf(question, sizeof question, "%s\n\n%s\n\n%s", now.path, happened,
             now.found == QUEUE_LIST_ABSENT ? "Save this configuration to it?"
                                            : "Replace it with this configuration?");
    if (system_calls.message_box(nullptr, question, QUEUE_CREATION_CAPTION,
                                 MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES)
        return true;
    describe_unchanged(failure, REPLACE_STEP, "You chose to keep it as it is.");
    return false;
}

// What the new file was given of the file at the path before the last look.
struct Protection {
    bool from_file;    // a file was there, and its attributes and DACL were copied
    DWORD attributes;  // of that file
};

// Gives the new file the attributes and permissions (its DACL) of the file
// now at the path, which a move does not carry over. Done before the last
// look, so that nothing but the move comes after it.
bool give_protection(const char *path, const char *temp, Protection *given,
                     const SaveFailure &failure)
{
    *given = Protection{false, FILE_ATTRIBUTE_NORMAL};
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            describe_error(failure, "Reading the file's attributes", error);
            return false;
        }
    }
    // With no file there, the new file's own attributes, whatever an earlier
    // look gave it.
    bool from_file = attributes != INVALID_FILE_ATTRIBUTES;
    DWORD kept = from_file ? attributes & KEPT_ATTRIBUTES : 0;
    if (!SetFileAttributesA(temp, kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL)) {
        describe_error(failure, "Giving the new file the old one's attributes", GetLastError());
        return false;
    }
    *given = Protection{from_file, from_file ? attributes : FILE_ATTRIBUTE_NORMAL};
    // A read-only file is not replaced; its permissions, which may let
    // nobody write, would only keep the new file from being deleted.
    if (!from_file || (attributes & FILE_ATTRIBUTE_READONLY))
        return true;
    alignas(8) static unsigned char security[SECURITY_SIZE];
    DWORD needed = 0;
    if (!GetFileSecurityA(path, DACL_SECURITY_INFORMATION, security, sizeof security, &needed)) {
        DWORD error = GetLastError();
        // A file system that keeps no permissions has none to carry over.
        if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION)
            return true;
        describe_error(failure, "Reading the file's permissions", error);
        return false;
    }
    if (!SetFileSecurityA(temp, DACL_SECURITY_INFORMATION, security)) {
        describe_error(failure, "Giving the new file the old one's permissions", GetLastError());
        return false;
    }
    return true;
}

// Whether what the new file was given is of the file the last look found.
bool protection_matches(const Protection &given, const QueueListSnapshot &now)
{
    if (now.found != QUEUE_LIST_READ)
        return !given.from_file;
    return given.from_file && (given.attributes & (KEPT_ATTRIBUTES | FILE_ATTRIBUTE_READONLY)) ==
                                  (now.attributes & (KEPT_ATTRIBUTES | FILE_ATTRIBUTE_READONLY));
}

// A replace the system refused: what the file holds now is looked at, so
// that the report says whether it is still the one trellis looked at.
void describe_refused_replace(const char *path, const QueueListSnapshot &now, DWORD error,
                              const SaveFailure &failure)
{
    char reason[REASON_SIZE];
    error_text(error, reason, sizeof reason);
    QueueListSnapshot after;
    take_queue_list_snapshot(path, &after, nullptr);
    describe_outcome(failure, REPLACE_STEP, reason,
                     same_queue_list_found(after, now) ? LEFT_UNCHANGED : CHANGED_BY_OTHER);
    release_queue_list_snapshot(&after);
}

// Puts the new file where now was looked at, in one step: over the file
// there only when the look found one, so that a file another program
// creates after a look that found none is not replaced but looked at again.
// A file whose attributes changed since the new file was given them is
// looked at again too; one held open is SAVE_BUSY when busy_may_wait (a try is left).
SaveStep put_in_place(const char *path, const char *temp, const QueueListSnapshot &now,
                      const Protection &given, bool busy_may_wait, const SaveFailure &failure)
{
    if (refused_as_read_only(now, failure))
        return SAVE_FAILED;
    if (!protection_matches(given, now))
        return SAVE_LOOK_AGAIN;
    DWORD flags = MOVEFILE_WRITE_THROUGH;
    if (now.found == QUEUE_LIST_READ)
        flags |= MOVEFILE_REPLACE_EXISTING;
    if (system_calls.queue_list_move_step(temp, path, flags))
        return SAVE_DONE;
    DWORD error = GetLastError();
    if (now.found == QUEUE_LIST_ABSENT &&
        (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
        return SAVE_LOOK_AGAIN;
    if (busy_may_wait && (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION))
        return SAVE_BUSY;
    describe_refused_replace(path, now, error, failure);
    return SAVE_FAILED;
}

// Who the lock in the way was taken by, in words.
void holder_words(const QueueListLock &lock, char *text, size_t size)
{
    if (lock.holder.workstation[0] == '\0')
        snprintf(text, size, "%s", "a workstation it does not name");
    else
        snprintf(text, size, "%s (process %lu)", lock.holder.workstation, lock.holder.process);
}

void describe_lock_failure(const char *path, const QueueListLock &lock, const SaveFailure &failure)
{
    const char *name = queue_list_base_name(path);
    char holder[QUEUE_LIST_WORKSTATION_SIZE + 40];
    holder_words(lock, holder, sizeof holder);
    char reason[REASON_SIZE];
    char system_reason[REASON_SIZE];
    error_text(lock.error, system_reason, sizeof system_reason);
    switch (lock.state) {
    case QUEUE_LIST_LOCK_IN_USE:
        snprintf(reason, sizeof reason,
                 "Another workstation (or another trellis on this one) is saving this file now: "
                 "its lock beside the file, %s%s, was taken by %s. A lock that a workstation "
                 "left when it stopped while saving is taken over a minute after its last "
                 "change.",
                 name, QUEUE_LIST_LOCK_SUFFIX, holder);
        describe_outcome(failure, "Waiting for another save to end", reason, NOTHING_WRITTEN);
        return;
    case QUEUE_LIST_LOCK_HELD_OPEN:
        snprintf(reason, sizeof reason,
                 "The file %s%s beside it, where trellis keeps its lock while saving, is held "
                 "open by a program that is not a trellis saving this file. Close that "
                 "program, or remove the file once it is closed.",
                 name, QUEUE_LIST_LOCK_SUFFIX);
        break;
    case QUEUE_LIST_LOCK_DIRECTORY:
        snprintf(reason, sizeof reason,
                 "There is a directory named %s%s beside it, the name of the lock that trellis "
                 "takes while saving. Remove or rename that directory.",
                 name, QUEUE_LIST_LOCK_SUFFIX);
        break;
    case QUEUE_LIST_LOCK_READ_ONLY:
        snprintf(reason, sizeof reason,
                 "There is a read-only file named %s%s beside it, the name of the lock that "
                 "trellis takes while saving; trellis never makes its lock read-only. Remove "
                 "that file.",
                 name, QUEUE_LIST_LOCK_SUFFIX);
        break;
    case QUEUE_LIST_LOCK_LEFT:
        snprintf(reason, sizeof reason,
                 "The lock beside it, %s%s, taken by %s, was last changed more than a minute "
                 "ago, by a save that stopped, and could not be removed: %s",
                 name, QUEUE_LIST_LOCK_SUFFIX, holder, system_reason);
        break;
    default:
        describe_error(failure, "Creating the lock file beside it", lock.error);
        return;
    }
    describe_unchanged(failure, "Taking the lock beside it", reason);
}

// With the lock held: the file at the path is looked at (into now) and,
// when it is what before found, replaced by the new file; while a reader
// holds it open, looked at and tried again.
SaveStep look_and_replace(const char *path, const char *temp, const QueueListSnapshot &before,
                          QueueListSnapshot *now, const SaveFailure &failure)
{
    QueueListLock lock;
    take_queue_list_lock(path, &lock);
    if (lock.state != QUEUE_LIST_LOCK_TAKEN) {
        describe_lock_failure(path, lock, failure);
        return SAVE_FAILED;
    }
    remove_stale_queue_list_temporaries(path);
    SaveStep step = SAVE_BUSY;
    for (int attempt = 1; step == SAVE_BUSY; attempt++) {
        if (attempt > 1)
            system_calls.sleep(BUSY_PAUSE_MS);
        refresh_queue_list_lock(lock);
        Protection given;
        if (!give_protection(path, temp, &given, failure)) {
            step = SAVE_FAILED;
            break;
        }
        // The last look: after it, only the move.
        release_queue_list_snapshot(now);
        take_queue_list_snapshot(path, now, nullptr);
        step = SAVE_ASK;
        if (same_queue_list_found(before, *now))
            step = put_in_place(path, temp, *now, given, attempt < BUSY_TRIES, failure);
    }
    release_queue_list_lock(&lock);
    return step;
}

}  // namespace

int save_queue_list_file(const char *path, const QueueListSnapshot *seen, char *failure,
                         size_t failure_size)
{
    SaveFailure report = {failure, failure_size, path};
    char temp[MAX_PATH];
    if (!lock_name_fits(path, report) || !write_new_file(path, temp, sizeof temp, report))
        return 0;
    // The look the configuration stands on: the reader's, then the one the
    // user agreed to replace.
    const QueueListSnapshot *before = seen;
    QueueListSnapshot agreed = {};
    QueueListSnapshot now = {};
    bool asked = false;
    SaveStep step = SAVE_LOOK_AGAIN;
    for (int round = 1; round <= SAVE_ROUNDS && step != SAVE_DONE && step != SAVE_FAILED; round++) {
        step = look_and_replace(path, temp, *before, &now, report);
        if (step != SAVE_ASK || round == SAVE_ROUNDS)
            continue;
        if (!may_replace(*before, now, asked, report)) {
            step = SAVE_FAILED;
        } else {
            std::swap(agreed, now);
            before = &agreed;
            asked = true;
        }
    }
    if (step != SAVE_DONE)
        DeleteFileA(temp);
    if (step == SAVE_ASK || step == SAVE_LOOK_AGAIN)
        describe_outcome(report, REPLACE_STEP,
                         "Other programs or workstations kept changing it while trellis was "
                         "saving.",
                         CHANGED_BY_OTHER);
    release_queue_list_snapshot(&now);
    release_queue_list_snapshot(&agreed);
    return step == SAVE_DONE ? 1 : 0;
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
