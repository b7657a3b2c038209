// What the lock beside queue.lst says about the save that holds it: the
// workstation and the process, written when the lock is taken, so that a
// workstation kept waiting, and an administrator, can tell whose it is. The
// content is read back from the project directory, where any program may
// have written it: it is outside text. No Windows calls.
#pragma once

#include <cstddef>

// A workstation's name as a lock keeps it: at most a DNS label.
const size_t QUEUE_LIST_WORKSTATION_SIZE = 64;
// The most of a lock's content that is read; a lock of trellis's is shorter.
const size_t QUEUE_LIST_LOCK_TEXT_MOST = 256;

struct QueueListLockHolder {
    char workstation[QUEUE_LIST_WORKSTATION_SIZE];  // empty when not named
    unsigned long process;
};

// The lock's content for holder. Returns its length, or -1 when it does not
// fit into size.
int format_queue_list_lock(const QueueListLockHolder &holder, char *text, size_t size);

// Reads the holder from the first length bytes of a lock's content: its
// first line is trellis's, a line "workstation=" gives the name (1 to 63
// characters, no control character) and a line "process=" the process
// number (decimal, at most 4294967295); other lines are passed over.
// Returns 1 when both are given; otherwise 0, with holder empty.
int read_queue_list_lock(const char *bytes, size_t length, QueueListLockHolder *holder);
