// Reading queue.lst's bytes once, for the reader's lines and for the later
// looks of the save, which are compared with them byte for byte.
#include "store/queue_list_snapshot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/error_text.h"
#include "common/text_copy.h"

QueueListSnapshot queue_list_seen = {
    QUEUE_LIST_UNREADABLE, "queue.lst", 0, nullptr, 0, 0, {}, "it was not read in this run", false,
};

namespace {

const DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The bytes asked of each read: few enough that the splitter takes them
// while they are still in the processor's cache.
const DWORD READ_PIECE = 64 * 1024;
// One byte past the most kept, so that a larger file shows itself.
const size_t BLOCK_MOST = static_cast<size_t>(QUEUE_LIST_KEPT_MAX) + 1;
// Blocks of looks given up, kept for the next looks: memory the process has
// not touched yet costs more than the read itself (under Wine about 12 ms
// for 20 MiB, and 5 ms more to free it). A save holds three looks at most.
const int SPARE_BLOCKS = 3;

struct SpareBlock {
    char *bytes;
    size_t room;
};

SpareBlock spare_blocks[SPARE_BLOCKS];

// Gives the snapshot the largest spare block, if there is one.
void reuse_spare_block(QueueListSnapshot *snapshot)
{
    int best = -1;
    for (int i = 0; i < SPARE_BLOCKS; i++) {
        if (spare_blocks[i].bytes != nullptr &&
            (best < 0 || spare_blocks[i].room > spare_blocks[best].room))
            best = i;
    }
    if (best < 0)
        return;
    snapshot->bytes = spare_blocks[best].bytes;
    snapshot->room = spare_blocks[best].room;
    spare_blocks[best].bytes = nullptr;
    spare_blocks[best].room = 0;
}

void unreadable(QueueListSnapshot *snapshot, DWORD error)
{
    release_queue_list_snapshot(snapshot);
    snapshot->size = 0;
    snapshot->found = QUEUE_LIST_UNREADABLE;
    DWORD attributes = GetFileAttributesA(snapshot->path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        copy_text(snapshot->reason, sizeof snapshot->reason, "It is a directory, not a file.");
    else if (error == ERROR_FILE_TOO_LARGE)
        snprintf(snapshot->reason, sizeof snapshot->reason,
                 "It is larger than %llu MiB, the most trellis keeps of this file.",
                 QUEUE_LIST_KEPT_MAX >> 20);
    else
        error_text(error, snapshot->reason, sizeof snapshot->reason);
}

void full_path(const char *path, char *full, size_t size)
{
    DWORD n = GetFullPathNameA(path, static_cast<DWORD>(size), full, nullptr);
    if (n == 0 || n >= size)
        copy_text(full, size, path);
}

// Makes the snapshot's block at least wanted bytes long (at most
// BLOCK_MOST).
DWORD grow_block(QueueListSnapshot *snapshot, size_t wanted)
{
    if (wanted > BLOCK_MOST)
        wanted = BLOCK_MOST;
    if (snapshot->room >= wanted)
        return 0;
    char *block = static_cast<char *>(realloc(snapshot->bytes, wanted));
    if (block == nullptr)
        return ERROR_NOT_ENOUGH_MEMORY;
    snapshot->bytes = block;
    snapshot->room = wanted;
    return 0;
}

// Reads the open file to its end into the snapshot's block, made as large
// as the file says it is (and grown should it grow meanwhile), and hands
// each piece to splitter. Answers 0, or the error that stopped it.
DWORD read_whole_file(HANDLE file, QueueListSnapshot *snapshot, QueueListSplitter *splitter)
{
    LARGE_INTEGER length;
    if (!GetFileSizeEx(file, &length))
        return GetLastError();
    if (static_cast<unsigned long long>(length.QuadPart) > QUEUE_LIST_KEPT_MAX)
        return ERROR_FILE_TOO_LARGE;
    reuse_spare_block(snapshot);
    DWORD error = grow_block(snapshot, static_cast<size_t>(length.QuadPart) + READ_PIECE);
    size_t used = 0;
    while (error == 0) {
        if (used == snapshot->room) {
            error = snapshot->room >= BLOCK_MOST ? ERROR_FILE_TOO_LARGE
                                                 : grow_block(snapshot, 2 * snapshot->room);
            if (error != 0)
                break;
        }
        size_t left = snapshot->room - used;
        DWORD ask = left < READ_PIECE ? static_cast<DWORD>(left) : READ_PIECE;
        DWORD count = 0;
        if (!ReadFile(file, snapshot->bytes + used, ask, &count, nullptr))
            return GetLastError();
        if (count == 0)
            break;
        if (splitter != nullptr)
            feed_queue_list_bytes(splitter, snapshot->bytes + used, count);
        used += count;
    }
    snapshot->size = used;
    return error;
}

}  // namespace

void take_queue_list_snapshot(const char *path, QueueListSnapshot *snapshot,
                              QueueListSplitter *splitter)
{
    full_path(path, snapshot->path, sizeof snapshot->path);
    snapshot->size = 0;
    snapshot->bytes = nullptr;
    snapshot->room = 0;
    snapshot->attributes = 0;
    snapshot->last_write = FILETIME{};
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
    if (GetFileInformationByHandle(file, &info)) {
        snapshot->attributes = info.dwFileAttributes;
        snapshot->last_write = info.ftLastWriteTime;
    }
    DWORD error = read_whole_file(file, snapshot, splitter);
    CloseHandle(file);
    if (error != 0) {
        unreadable(snapshot, error);
        return;
    }
    snapshot->found = QUEUE_LIST_READ;
}

void release_queue_list_snapshot(QueueListSnapshot *snapshot)
{
    for (int i = 0; i < SPARE_BLOCKS && snapshot->bytes != nullptr; i++) {
        if (spare_blocks[i].bytes == nullptr) {
            spare_blocks[i].bytes = snapshot->bytes;
            spare_blocks[i].room = snapshot->room;
            snapshot->bytes = nullptr;
        }
    }
    free(snapshot->bytes);
    snapshot->bytes = nullptr;
    snapshot->room = 0;
}

void unlocated_queue_list_snapshot(const char *fallback, const char *reason,
                                   QueueListSnapshot *snapshot)
{
    release_queue_list_snapshot(snapshot);
    full_path(fallback, snapshot->path, sizeof snapshot->path);
    snapshot->found = QUEUE_LIST_UNREADABLE;
    snapshot->size = 0;
    snapshot->attributes = 0;
    snapshot->last_write = FILETIME{};
    copy_text(snapshot->reason, sizeof snapshot->reason, reason);
    snapshot->location_unknown = true;
}

bool same_queue_list_bytes(const QueueListSnapshot &a, const QueueListSnapshot &b)
{
    return a.found == QUEUE_LIST_READ && b.found == QUEUE_LIST_READ && a.size == b.size &&
           (a.size == 0 || memcmp(a.bytes, b.bytes, static_cast<size_t>(a.size)) == 0);
}

bool same_queue_list_found(const QueueListSnapshot &a, const QueueListSnapshot &b)
{
    if (a.found == QUEUE_LIST_ABSENT && b.found == QUEUE_LIST_ABSENT)
        return true;
    return same_queue_list_bytes(a, b);
}
