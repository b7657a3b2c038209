// The names of the files trellis keeps beside queue.lst while it saves it,
// and what a name found in the project directory is: only names of exactly
// trellis's forms are ever its own, whatever else a directory holds. No
// Windows calls.
#pragma once

#include <cstddef>

// The lock: "<queue.lst>.trellis-lock".
const char QUEUE_LIST_LOCK_SUFFIX[] = ".trellis-lock";
// The longest path Windows opens without the long-path prefix.
const size_t QUEUE_LIST_SIDE_PATH_MOST = 259;

enum QueueListSideKind {
    QUEUE_LIST_SIDE_FOREIGN,    // no name trellis makes: never touched
    QUEUE_LIST_SIDE_TEMPORARY,  // "<base>.<digits>-<digits>.tmp"
    QUEUE_LIST_SIDE_BACKUP,     // a temporary's name and ".old", left by earlier versions
    QUEUE_LIST_SIDE_LOCK,       // "<base>.trellis-lock"
};

// Writes path followed by suffix into name. Returns 0 when the name would
// be longer than a path may be (QUEUE_LIST_SIDE_PATH_MOST) or than size.
int queue_list_side_name(const char *path, const char *suffix, char *name, size_t size);

// The name of a temporary of process's, the attempt-th it tries:
// "<path>.<process>-<attempt>.tmp". Returns 0 as queue_list_side_name does.
int queue_list_temporary_name(const char *path, unsigned long process, int attempt, char *name,
                              size_t size);

// The file name part of path: what follows its last '\\', '/' or ':'.
const char *queue_list_base_name(const char *path);

// What entry, a name listed in queue.lst's directory, is of the files kept
// beside the file named base; letter case is ignored, as Windows does.
QueueListSideKind queue_list_side_kind(const char *entry, const char *base);
