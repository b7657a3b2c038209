// What a look at queue.lst found: no file, the file's bytes (kept whole, so
// that a later look can be compared with them byte for byte), or a failure
// to read it with the system's reason. The reader keeps its look for the
// whole run, so that the save can tell whether the file it is about to
// replace is still the one the dialog was filled from.
#pragma once

#include <windows.h>

#include <cstddef>

#include "store/queue_list_bytes.h"
#include "store/queue_list_location.h"

enum QueueListFound {
    QUEUE_LIST_ABSENT,      // neither the file nor its directory was found
    QUEUE_LIST_READ,        // every byte was read and kept
    QUEUE_LIST_UNREADABLE,  // any other failure; reason says which
};

const int QUEUE_LIST_REASON_SIZE = QUEUE_LIST_LOCATION_REASON_SIZE;

// The most of queue.lst a look keeps: a project's file is a few kilobytes,
// and a larger one counts as unreadable, so that no save replaces a file
// trellis could not compare.
const unsigned long long QUEUE_LIST_KEPT_MAX = 32ull * 1024 * 1024;

struct QueueListSnapshot {
    QueueListFound found;
    char path[QUEUE_LIST_PATH_SIZE];  // the full path looked at
    unsigned long long size;          // of the bytes read
    char *bytes;       // the bytes read, in a heap block of the look's own; null when none
    size_t room;       // the block's size
    DWORD attributes;  // of the file read
    // The file's last write as its handle gave it (UTC); zero when none.
    FILETIME last_write;
    char reason[QUEUE_LIST_REASON_SIZE];
    // Unreadable because where queue.lst is could not be known: path is
    // only the fallback, not looked at; reason says why.
    bool location_unknown;
};

// What read_queue_list found in this run. Before any read it is unreadable,
// so that a save that no read preceded asks first.
extern QueueListSnapshot queue_list_seen;

// Looks at the file at path in binary, sharing it with every other reader
// and writer, and keeps its bytes; they also go to splitter when one is
// given. Whatever snapshot held before is overwritten: release the block of
// an earlier look first.
void take_queue_list_snapshot(const char *path, QueueListSnapshot *snapshot,
                              QueueListSplitter *splitter);

// Gives up the look's block of bytes (kept for the next look); the rest of
// the look stays.
void release_queue_list_snapshot(QueueListSnapshot *snapshot);

// The look that could not be taken because where queue.lst is could not be
// known: unreadable, at the full path of the fallback, for this reason.
void unlocated_queue_list_snapshot(const char *fallback, const char *reason,
                                   QueueListSnapshot *snapshot);

// Both looks read a file and found the same bytes, wherever each file was.
bool same_queue_list_bytes(const QueueListSnapshot &a, const QueueListSnapshot &b);

// Both looks found no file, or the same bytes.
bool same_queue_list_found(const QueueListSnapshot &a, const QueueListSnapshot &b);
