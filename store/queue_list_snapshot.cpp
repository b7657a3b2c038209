// Reading queue.lst's bytes once, for the reader's lines and for the later
// looks of the save, which are compared with them byte for byte.
#include "store/queue_list_snapshot.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/error_text.h"
#include "common/text_copy.h"

QueueListSnapshot queue_list_seen = {
    QUEUE_LIST_UNREADABLE,         "queue.lst", 0, nullptr, 0, 0,
    "it was not read in this run", false,       0, false,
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

bool is_directory(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Why the file at path could not be read, its directory being there.
void file_reason(const char *path, DWORD error, char *reason, size_t size)
{
    if (is_directory(GetFileAttributesA(path)))
        copy_text(reason, size, "It is a directory, not a file.");
    else if (error == ERROR_FILE_TOO_LARGE)
        snprintf(reason, size, "It is larger than %llu MiB, the most trellis keeps of this file.",
                 QUEUE_LIST_KEPT_MAX >> 20);
    else
        error_text(error, reason, size);
}

// The directory part of a full path, its last separator included.
void directory_of(const char *path, char *directory, size_t size)
{
    const char *last = nullptr;
    for (const char *p = path; *p != '\0'; p++) {
        if (*p == '\\' || *p == '/')
            last = p;
    }
    if (last == nullptr) {
        copy_text(directory, size, ".\\");
        return;
    }
    size_t length = static_cast<size_t>(last - path) + 1;
    snprintf(directory, size, "%.*s", static_cast<int>(length), path);
}

// The directory's text without its last separator names a file: a
// directory's name with a separator after it finds no file.
bool names_a_file(const char *directory)
{
    char bare[QUEUE_LIST_PATH_SIZE];
    copy_text(bare, sizeof bare, directory);
    size_t length = strlen(bare);
    if (length < 2)
        return false;
    bare[length - 1] = '\0';
    DWORD attributes = GetFileAttributesA(bare);
    return attributes != INVALID_FILE_ATTRIBUTES && !is_directory(attributes);
}

// A drive letter that names no drive for this account: a network drive
// connected at a user's log-on is that user's only, and a start-up script
// running as SYSTEM does not see it.
bool drive_missing(const char *directory)
{
    if (!isalpha(static_cast<unsigned char>(directory[0])) || directory[1] != ':')
        return false;
    char root[] = {directory[0], ':', '\\', '\0'};
    return GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR;
}

void unreadable(QueueListSnapshot *snapshot, DWORD error)
{
    release_queue_list_snapshot(snapshot);
    snapshot->size = 0;
    snapshot->found = QUEUE_LIST_UNREADABLE;
    file_reason(snapshot->path, error, snapshot->reason, sizeof snapshot->reason);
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

unsigned long long file_size(const BY_HANDLE_FILE_INFORMATION &info)
{
    return (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

unsigned long long last_write(const BY_HANDLE_FILE_INFORMATION &info)
{
    return (static_cast<unsigned long long>(info.ftLastWriteTime.dwHighDateTime) << 32) |
           info.ftLastWriteTime.dwLowDateTime;
}

// Reads the open file of this size to its end into the snapshot's block,
// made as large as the file says it is (and grown should it grow
// meanwhile), and hands each piece to splitter. Answers 0, or the error
// that stopped it.
DWORD read_whole_file(HANDLE file, unsigned long long length, QueueListSnapshot *snapshot,
                      QueueListSplitter *splitter)
{
    if (length > QUEUE_LIST_KEPT_MAX)
        return ERROR_FILE_TOO_LARGE;
    reuse_spare_block(snapshot);
    DWORD error = grow_block(snapshot, static_cast<size_t>(length) + READ_PIECE);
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
    snapshot->reason[0] = '\0';
    snapshot->location_unknown = false;
    snapshot->write_time = 0;
    snapshot->changed_while_read = false;

    HANDLE file = CreateFileA(path, GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        snapshot->found = judge_queue_list_open_failure(snapshot->path, GetLastError(),
                                                        snapshot->reason, sizeof snapshot->reason);
        return;
    }
    // The size and last write before and after the read tell a read that
    // met a writer; without them no read can be told whole.
    BY_HANDLE_FILE_INFORMATION before;
    BY_HANDLE_FILE_INFORMATION after;
    DWORD error = 0;
    if (!GetFileInformationByHandle(file, &before)) {
        error = GetLastError();
    } else {
        snapshot->attributes = before.dwFileAttributes;
        snapshot->write_time = last_write(before);
        error = read_whole_file(file, file_size(before), snapshot, splitter);
        if (error == 0 && !GetFileInformationByHandle(file, &after))
            error = GetLastError();
    }
    CloseHandle(file);
    if (error != 0) {
        unreadable(snapshot, error);
        return;
    }
    snapshot->changed_while_read = file_size(after) != file_size(before) ||
                                   last_write(after) != last_write(before) ||
                                   snapshot->size != file_size(before);
    snapshot->found = QUEUE_LIST_READ;
}

QueueListFound judge_queue_list_open_failure(const char *path, DWORD error, char *reason,
                                             size_t reason_size)
{
    copy_text(reason, reason_size, "");
    char directory[QUEUE_LIST_PATH_SIZE];
    directory_of(path, directory, sizeof directory);
    DWORD attributes = GetFileAttributesA(directory);
    DWORD directory_error = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : 0;
    if (is_directory(attributes)) {
        if (error == ERROR_FILE_NOT_FOUND)
            return QUEUE_LIST_ABSENT;
        file_reason(path, error, reason, reason_size);
        return QUEUE_LIST_UNREADABLE;
    }
    char why[QUEUE_LIST_REASON_SIZE / 2];
    if (attributes != INVALID_FILE_ATTRIBUTES || names_a_file(directory)) {
        copy_text(why, sizeof why, "It is a file, not a directory.");
    } else {
        // A file not found where the directory is not found either says
        // less than what the directory's own look says.
        error_text(error == ERROR_FILE_NOT_FOUND ? directory_error : error, why, sizeof why);
        if (drive_missing(directory)) {
            size_t used = strlen(why);
            snprintf(why + used, sizeof why - used, " There is no drive %c: for this account.",
                     directory[0]);
        }
    }
    snprintf(reason, reason_size, "Its directory %s cannot be reached: %s", directory, why);
    return QUEUE_LIST_UNREADABLE;
}

void refuse_queue_list_snapshot(QueueListSnapshot *snapshot, const char *reason)
{
    release_queue_list_snapshot(snapshot);
    snapshot->found = QUEUE_LIST_UNREADABLE;
    snapshot->size = 0;
    copy_text(snapshot->reason, sizeof snapshot->reason, reason);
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
    copy_text(snapshot->reason, sizeof snapshot->reason, reason);
    snapshot->location_unknown = true;
    snapshot->write_time = 0;
    snapshot->changed_while_read = false;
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
