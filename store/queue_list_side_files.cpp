// The lock, the temporaries and the tidying up of what ended saves left,
// beside queue.lst.
#include "store/queue_list_side_files.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/system_calls.h"

namespace {

const int TEMP_ATTEMPTS = 100;
const int SUFFIX_SIZE = 40;
const char TEMP_END[] = ".tmp";
const char BACKUP_END[] = ".old";
// A day in the 100-nanosecond units of file times.
const unsigned long long STALE_AGE = 24ull * 60 * 60 * 10000000;

// The file name part of path.
const char *base_name(const char *path)
{
    const char *base = path;
    for (const char *p = path; *p != '\0'; p++) {
        if (*p == '\\' || *p == '/' || *p == ':')
            base = p + 1;
    }
    return base;
}

// Steps over one or more digits; null when there is none.
const char *skip_digits(const char *p)
{
    if (!isdigit(static_cast<unsigned char>(*p)))
        return nullptr;
    while (isdigit(static_cast<unsigned char>(*p)))
        p++;
    return p;
}

// "<base>.<digits>-<digits>.tmp", optionally followed by ".old".
bool is_own_temporary(const char *name, const char *base)
{
    size_t length = strlen(base);
    if (_strnicmp(name, base, length) != 0 || name[length] != '.')
        return false;
    const char *p = skip_digits(name + length + 1);
    if (p == nullptr || *p != '-' || (p = skip_digits(p + 1)) == nullptr)
        return false;
    if (_strnicmp(p, TEMP_END, sizeof TEMP_END - 1) != 0)
        return false;
    p += sizeof TEMP_END - 1;
    return *p == '\0' || _stricmp(p, BACKUP_END) == 0;
}

unsigned long long file_time_value(const FILETIME &time)
{
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

int queue_list_side_name(const char *path, const char *suffix, char *name, size_t size)
{
    int length = snprintf(name, size, "%s%s", path, suffix);
    return length >= 0 && length < MAX_PATH && static_cast<size_t>(length) < size ? 1 : 0;
}

HANDLE create_queue_list_temporary(const char *path, char *temp, size_t temp_size, DWORD *error)
{
    DWORD process = GetCurrentProcessId();
    for (int attempt = 0; attempt < TEMP_ATTEMPTS; attempt++) {
        char suffix[SUFFIX_SIZE];
        snprintf(suffix, sizeof suffix, ".%lu-%d%s", static_cast<unsigned long>(process), attempt,
                 TEMP_END);
        if (!queue_list_side_name(path, suffix, temp, temp_size)) {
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

HANDLE take_queue_list_lock(const char *path, DWORD *error)
{
    char name[MAX_PATH];
    if (!queue_list_side_name(path, QUEUE_LIST_LOCK_SUFFIX, name, sizeof name)) {
        *error = ERROR_FILENAME_EXCED_RANGE;
        return INVALID_HANDLE_VALUE;
    }
    for (int attempt = 1;; attempt++) {
        HANDLE lock = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (lock != INVALID_HANDLE_VALUE)
            return lock;
        *error = GetLastError();
        bool exists = *error == ERROR_FILE_EXISTS || *error == ERROR_ALREADY_EXISTS;
        if (exists)
            *error = ERROR_FILE_EXISTS;
        // A lock that no one holds open was left by a machine that stopped
        // or lost the share before closing it: it can be deleted and taken.
        // A held one cannot be deleted, since its holder shares nothing.
        bool stale = exists && DeleteFileA(name);
        // Windows refuses a new file for a moment while a lock is deleted.
        bool busy = exists || *error == ERROR_ACCESS_DENIED;
        if (!busy || attempt >= QUEUE_LIST_LOCK_TRIES)
            return INVALID_HANDLE_VALUE;
        if (!stale)
            system_calls.sleep(QUEUE_LIST_LOCK_PAUSE_MS);
    }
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
    const char *base = base_name(path);
    int directory_length = static_cast<int>(base - path);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    do {
        bool stale = file_time_value(found.ftLastWriteTime) + STALE_AGE < file_time_value(now);
        char name[MAX_PATH];
        int length = snprintf(name, sizeof name, "%.*s%s", directory_length, path, found.cFileName);
        if (stale && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            is_own_temporary(found.cFileName, base) && length > 0 && length < MAX_PATH)
            DeleteFileA(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}
