// One run at a time on the workstation's queues: -apply, -sync and the
// dialog's creation pass hold a named mutex while they look at the queues
// and change them, so that two runs (a start-up script as SYSTEM and a
// log-on script as the user, say) never both create the same queue. The
// mutex is in the global namespace, which every session and a service see.
#pragma once

#include <windows.h>

const wchar_t QUEUE_LOCK_NAME[] = L"Global\\trellis-queues";

// How long a second run waits for the first before it gives up.
const DWORD QUEUE_LOCK_WAIT_MS = 120000;

// What a run that waited in vain says; it then ends with 3.
extern const char QUEUE_LOCK_BUSY_TEXT[];

// Waits up to QUEUE_LOCK_WAIT_MS for the lock; false when another trellis
// still holds it then. A holder that ended without releasing it leaves it
// free (an abandoned mutex counts as had). When the mutex cannot be made
// at all, the run goes on without it: the lock only orders runs.
bool hold_queue_lock();

// Lets the next run in; nothing when the lock is not held.
void release_queue_lock();
