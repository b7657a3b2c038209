// Reading queue.lst's bytes once, for the reader's lines and for the digest
// that later looks are compared with.
#include "store/queue_list_snapshot.h"

#include <cstdio>
#include <cstring>

#include "common/text_copy.h"
#include "common/error_text.h"

QueueListSnapshot queue_list_seen = {
    QUEUE_LIST_UNREADABLE, "queue.lst", 0, {}, 0, "it was not read in this run", false,
};

namespace {

const DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

void unreadable(QueueListSnapshot *snapshot, DWORD error)
{
    snapshot->found = QUEUE_LIST_UNREADABLE;
    DWORD attributes = GetFileAttributesA(snapshot->path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        copy_text(snapshot->reason, sizeof snapshot->reason, "It is a directory, not a file.");
    else
        error_text(error, snapshot->reason, sizeof snapshot->reason);
}

void full_path(const char *path, char *full, size_t size)
{
    DWORD n = GetFullPathNameA(path, static_cast<DWORD>(size), full, nullptr);
    if (n == 0 || n >= size)
        copy_text(full, size, path);
}

}  // namespace

void take_queue_list_snapshot(const char *path, QueueListSnapshot *snapshot,
                              QueueListSplitter *splitter)
{
    full_path(path, snapshot->path, sizeof snapshot->path);
    snapshot->size = 0;
    memset(snapshot->digest, 0, sizeof snapshot->digest);
    snapshot->attributes = 0;
    snapshot->reason[0] = '\0';
    snapshot->location_unknown = false;

    HANDLE file = CreateFileA(path, GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            snapshot->found = QUEUE_LIST_ABSENT;
        else
            unreadable(snapshot, error);
        return;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(file, &info))
        snapshot->attributes = info.dwFileAttributes;

    ContentDigest digest;
    begin_content_digest(&digest);
    char block[16384];
    DWORD count = 0;
    BOOL ok;
    while ((ok = ReadFile(file, block, sizeof block, &count, nullptr)) && count > 0) {
        feed_content_digest(&digest, block, count);
        if (splitter != nullptr)
            feed_queue_list_bytes(splitter, block, count);
    }
    DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok) {
        unreadable(snapshot, error);
        return;
    }
    snapshot->found = QUEUE_LIST_READ;
    snapshot->size = digest.length;
    finish_content_digest(&digest, snapshot->digest);
}

void unlocated_queue_list_snapshot(const char *fallback, const char *reason,
                                   QueueListSnapshot *snapshot)
{
    full_path(fallback, snapshot->path, sizeof snapshot->path);
    snapshot->found = QUEUE_LIST_UNREADABLE;
    snapshot->size = 0;
    memset(snapshot->digest, 0, sizeof snapshot->digest);
    snapshot->attributes = 0;
    copy_text(snapshot->reason, sizeof snapshot->reason, reason);
    snapshot->location_unknown = true;
}

bool same_queue_list_bytes(const QueueListSnapshot &a, const QueueListSnapshot &b)
{
    return a.found == QUEUE_LIST_READ && b.found == QUEUE_LIST_READ && a.size == b.size &&
           memcmp(a.digest, b.digest, sizeof a.digest) == 0;
}

bool same_queue_list_found(const QueueListSnapshot &a, const QueueListSnapshot &b)
{
    if (a.found == QUEUE_LIST_ABSENT && b.found == QUEUE_LIST_ABSENT)
        return true;
    return same_queue_list_bytes(a, b);
}
