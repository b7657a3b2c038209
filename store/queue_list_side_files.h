// The files trellis keeps beside queue.lst while it saves it, each named
// after it. The lock "queue.lst.trellis-lock" serialises trellis's savers:
// it is created anew by each save (CREATE_NEW), held open without sharing
// and deleted when its handle closes, whatever ends the process. The new
// content goes first into a temporary "queue.lst.<process id>-<n>.tmp".
// A save that was ended before it finished may leave its temporary (and the
// saves of earlier versions their "<temporary>.old" backups): the next save
// removes names of exactly these forms once they are a day old, and nothing
// else.
#pragma once

#include <windows.h>

#include <cstddef>

const char QUEUE_LIST_LOCK_SUFFIX[] = ".trellis-lock";

// While another save holds the lock: tries, and the pause after each.
const int QUEUE_LIST_LOCK_TRIES = 20;
const DWORD QUEUE_LIST_LOCK_PAUSE_MS = 50;

// Writes path followed by suffix into name. Returns 0 when the name would
// be longer than a path may be (MAX_PATH - 1 characters) or than size.
int queue_list_side_name(const char *path, const char *suffix, char *name, size_t size);

// Creates the temporary file for path's new content, open for writing, its
// name in temp. Otherwise INVALID_HANDLE_VALUE and error, which is
// ERROR_FILENAME_EXCED_RANGE when the name does not fit.
HANDLE create_queue_list_temporary(const char *path, char *temp, size_t temp_size, DWORD *error);

// Takes the lock beside path, waiting a while when another trellis holds
// it. Closing the handle releases and deletes the lock. Otherwise
// INVALID_HANDLE_VALUE and error: ERROR_FILE_EXISTS while another still
// holds it, ERROR_FILENAME_EXCED_RANGE when its name does not fit.
HANDLE take_queue_list_lock(const char *path, DWORD *error);

// Deletes the temporaries and backups of trellis's naming beside path whose
// last change is more than a day ago.
void remove_stale_queue_list_temporaries(const char *path);
