// The files trellis keeps beside queue.lst while it saves it, each named
// after it (queue_list_side_names.h).
//
// The lock "queue.lst.trellis-lock" serialises trellis's savers, also
// across workstations. Each save creates it anew (CREATE_NEW), writes into
// it which workstation and process hold it, holds it open sharing only
// reading, sets its last-write time at every look at queue.lst, and has it
// deleted when its handle closes, whatever ends the process. A lock in the
// way is taken over only when nobody holds it open and its last write is
// more than a minute old: it was left by a workstation that went down, or
// lost the share, while saving. A younger one may be a running save's on a
// file server that lets one client open a file another client holds open
// (as two Wine prefixes do): it is waited for, then reported as another
// save. A Windows or SMB file server refuses that open to another client,
// so there a held lock is never taken whatever its age; elsewhere the age
// is all there is, measured by this workstation's clock against the
// holder's, which a domain's time service keeps within seconds.
//
// The new content goes first into a temporary "queue.lst.<process id>-<n>.tmp".
// A save that was ended before it finished may leave its temporary (and the
// saves of earlier versions their "<temporary>.old" backups): the next save
// removes names of exactly these forms once they are a day old, and nothing
// else.
#pragma once

#include <windows.h>

#include <cstddef>

#include "store/queue_list_lock_text.h"
#include "store/queue_list_side_names.h"

// While another save's lock is in the way: tries, and the pause after each.
// A save holds its lock for a few reads of queue.lst and one rename.
const int QUEUE_LIST_LOCK_TRIES = 60;
const DWORD QUEUE_LIST_LOCK_PAUSE_MS = 50;
// A lock last written longer ago than this was left by a save that stopped.
const DWORD QUEUE_LIST_LOCK_STALE_SECONDS = 60;

enum QueueListLockState {
    QUEUE_LIST_LOCK_TAKEN,
    QUEUE_LIST_LOCK_IN_USE,     // another save's: held open, or written within the minute
    QUEUE_LIST_LOCK_HELD_OPEN,  // a file of its name held open that is no lock of trellis's
    QUEUE_LIST_LOCK_DIRECTORY,  // a directory of its name
    QUEUE_LIST_LOCK_READ_ONLY,  // a read-only file of its name, which no trellis makes
    QUEUE_LIST_LOCK_LEFT,       // a stopped save's lock could not be removed: error says why
    QUEUE_LIST_LOCK_FAILED,     // it could not be created: error says why
};

struct QueueListLock {
    QueueListLockState state;
    HANDLE handle;  // while taken
    DWORD error;
    // Whom the lock in the way names; no workstation when it names none.
    QueueListLockHolder holder;
};

// Creates the temporary file for path's new content, open for writing, its
// name in temp. Otherwise INVALID_HANDLE_VALUE and error, which is
// ERROR_FILENAME_EXCED_RANGE when the name does not fit.
HANDLE create_queue_list_temporary(const char *path, char *temp, size_t temp_size, DWORD *error);

// Takes the lock beside path, waiting through the replaceable Sleep while
// another save's lock is in the way. Its name must fit (queue_list_side_name).
void take_queue_list_lock(const char *path, QueueListLock *lock);

// Marks the taken lock as alive now: its last-write time.
void refresh_queue_list_lock(const QueueListLock &lock);

// Closes the taken lock, which deletes it.
void release_queue_list_lock(QueueListLock *lock);

// Deletes the temporaries and backups of trellis's naming beside path whose
// last change is more than a day ago.
void remove_stale_queue_list_temporaries(const char *path);
