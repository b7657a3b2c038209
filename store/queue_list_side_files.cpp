// The lock, the temporaries and the tidying up of what ended saves left,
// beside queue.lst.
#include "store/queue_list_side_files.h"

#include <cstdio>
#include <cstring>

#include "common/system_calls.h"

namespace {

const int TEMP_ATTEMPTS = 100;
// File times count in units of 100 nanoseconds.
const unsigned long long TICKS_PER_SECOND = 10000000ull;
const unsigned long long STALE_TEMPORARY_AGE = 24ull * 60 * 60 * TICKS_PER_SECOND;
const unsigned long long STALE_LOCK_AGE = QUEUE_LIST_LOCK_STALE_SECONDS * TICKS_PER_SECOND;

unsigned long long file_time_value(const FILETIME &time)
{
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

unsigned long long now_value()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return file_time_value(now);
}

// What a look at the file in the lock's way found.
enum LockInTheWay {
    LOCK_GONE,     // nothing there any more
    LOCK_REMOVED,  // a stopped save's lock, now deleted
    LOCK_WAIT,     // lock->state says what to wait for
    LOCK_STOP,     // lock->state says why no wait helps
};

// Reads who holds the lock from its open handle, from the start.
void read_holder(HANDLE file, QueueListLockHolder *holder)
{
    char text[QUEUE_LIST_LOCK_TEXT_MOST];
    DWORD length = 0;
    DWORD count = 0;
    while (
        length < sizeof text &&
        ReadFile(file, text + length, static_cast<DWORD>(sizeof text) - length, &count, nullptr) &&
        count > 0)
        length += count;
    read_queue_list_lock(text, length, holder);
}

// A file of the lock's name that someone holds open: a save of trellis's
// when its content says so, which the holder shares for reading.
LockInTheWay held_open(const char *name, QueueListLock *lock)
{
    HANDLE file =
        CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        read_holder(file, &lock->holder);
        CloseHandle(file);
    }
    lock->state =
        lock->holder.workstation[0] != '\0' ? QUEUE_LIST_LOCK_IN_USE : QUEUE_LIST_LOCK_HELD_OPEN;
    return LOCK_WAIT;
}

// A lock that nobody holds open (as far as the file server tells): taken
// over when its last write is more than a minute old, through the handle
// it was judged by, so that a lock another save has just made in its place
// is never the one deleted.
LockInTheWay open_for_nobody(HANDLE file, QueueListLock *lock)
{
    read_holder(file, &lock->holder);
    BY_HANDLE_FILE_INFORMATION info;
    bool stale = GetFileInformationByHandle(file, &info) &&
                 file_time_value(info.ftLastWriteTime) + STALE_LOCK_AGE < now_value();
    if (!stale) {
        CloseHandle(file);
        lock->state = QUEUE_LIST_LOCK_IN_USE;
        return LOCK_WAIT;
    }
    FILE_DISPOSITION_INFO disposition = {TRUE};
    bool removed =
        SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    lock->error = removed ? 0 : GetLastError();
    CloseHandle(file);
    if (removed)
        return LOCK_REMOVED;
    lock->state = QUEUE_LIST_LOCK_LEFT;
    return LOCK_STOP;
}

// Looks at what stands under the lock's name.
LockInTheWay look_in_the_way(const char *name, QueueListLock *lock)
{
    lock->holder = QueueListLockHolder{};
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(name, GetFileExInfoStandard, &data)) {
        lock->error = GetLastError();
        if (lock->error == ERROR_FILE_NOT_FOUND)
            return LOCK_GONE;
        lock->state = QUEUE_LIST_LOCK_FAILED;
        return LOCK_WAIT;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        lock->state = QUEUE_LIST_LOCK_DIRECTORY;
        return LOCK_STOP;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        lock->state = QUEUE_LIST_LOCK_READ_ONLY;
        return LOCK_STOP;
    }
    // Shared with nobody: it opens only when no one else has it open.
    HANDLE file = CreateFileA(name, GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        return open_for_nobody(file, lock);
    lock->error = GetLastError();
    if (lock->error == ERROR_FILE_NOT_FOUND)
        return LOCK_GONE;
    if (lock->error == ERROR_SHARING_VIOLATION)
        return held_open(name, lock);
    // Windows refuses a file for a moment while it is being deleted.
    lock->state = QUEUE_LIST_LOCK_FAILED;
    return LOCK_WAIT;
}

// Writes who holds the lock into it and marks it as alive now. A lock whose
// content could not be written still serialises; it only names no one.
void fill_lock(HANDLE handle)
{
    QueueListLockHolder holder = {};
    DWORD size = sizeof holder.workstation;
    if (!GetComputerNameA(holder.workstation, &size))
        holder.workstation[0] = '\0';
    holder.process = GetCurrentProcessId();
    char text[QUEUE_LIST_LOCK_TEXT_MOST];
    int length = format_queue_list_lock(holder, text, sizeof text);
    DWORD written = 0;
    if (length > 0)
        WriteFile(handle, text, static_cast<DWORD>(length), &written, nullptr);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    SetFileTime(handle, nullptr, nullptr, &now);
}

}  // namespace

HANDLE create_queue_list_temporary(const char *path, char *temp, size_t temp_size, DWORD *error)
{
    DWORD process = GetCurrentProcessId();
    for (int attempt = 0; attempt < TEMP_ATTEMPTS; attempt++) {
        if (!queue_list_temporary_name(path, process, attempt, temp, temp_size)) {
            *error = ERROR_FILENAME_EXCED_RANGE;
            break;
        }
        HANDLE h = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        if (h != INVALID_HANDLE_VALUE)
            return h;
        *error = GetLastError();
        if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS)
            break;
    }
    temp[0] = '\0';
    return INVALID_HANDLE_VALUE;
}

void take_queue_list_lock(const char *path, QueueListLock *lock)
{
    *lock = QueueListLock{QUEUE_LIST_LOCK_FAILED, INVALID_HANDLE_VALUE, 0, {}};
    char name[MAX_PATH];
    if (!queue_list_side_name(path, QUEUE_LIST_LOCK_SUFFIX, name, sizeof name)) {
        lock->error = ERROR_FILENAME_EXCED_RANGE;
        return;
    }
    for (int attempt = 1; attempt <= QUEUE_LIST_LOCK_TRIES; attempt++) {
        // Shared for reading only: others may read who holds it, and no
        // one may open it to delete it while it is held.
        HANDLE handle = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            fill_lock(handle);
            *lock = QueueListLock{QUEUE_LIST_LOCK_TAKEN, handle, 0, {}};
            return;
        }
        DWORD error = GetLastError();
        bool exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        if (!exists && error != ERROR_ACCESS_DENIED) {
            *lock = QueueListLock{QUEUE_LIST_LOCK_FAILED, INVALID_HANDLE_VALUE, error, {}};
            return;
        }
        LockInTheWay found = look_in_the_way(name, lock);
        if (found == LOCK_STOP)
            return;
        if (found == LOCK_GONE && !exists) {
            *lock = QueueListLock{QUEUE_LIST_LOCK_FAILED, INVALID_HANDLE_VALUE, error, {}};
            return;
        }
        // A lock gone, or taken over, is tried for again at once; one that
        // keeps coming back is other saves'.
        if (found != LOCK_WAIT)
            lock->state = QUEUE_LIST_LOCK_IN_USE;
        else if (attempt < QUEUE_LIST_LOCK_TRIES)
            system_calls.sleep(QUEUE_LIST_LOCK_PAUSE_MS);
    }
}

void refresh_queue_list_lock(const QueueListLock &lock)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    SetFileTime(lock.handle, nullptr, nullptr, &now);
}

void release_queue_list_lock(QueueListLock *lock)
{
    if (lock->handle != INVALID_HANDLE_VALUE)
        CloseHandle(lock->handle);
    lock->handle = INVALID_HANDLE_VALUE;
}

void remove_stale_queue_list_temporaries(const char *path)
{
    char pattern[MAX_PATH];
    if (!queue_list_side_name(path, ".*", pattern, sizeof pattern))
        return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    const char *base = queue_list_base_name(path);
    int directory_length = static_cast<int>(base - path);
    unsigned long long now = now_value();
    do {
        QueueListSideKind kind = queue_list_side_kind(found.cFileName, base);
        bool stale = file_time_value(found.ftLastWriteTime) + STALE_TEMPORARY_AGE < now;
        char name[MAX_PATH];
        int length = snprintf(name, sizeof name, "%.*s%s", directory_length, path, found.cFileName);
        if (stale && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            (kind == QUEUE_LIST_SIDE_TEMPORARY || kind == QUEUE_LIST_SIDE_BACKUP) && length > 0 &&
            length < MAX_PATH)
            DeleteFileA(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}
