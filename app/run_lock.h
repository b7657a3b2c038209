// One run at a time on the workstation's queues: -apply, -sync and the
// dialog's creation pass hold a named mutex while they look at the queues
// and change them, so that two runs (a start-up script as SYSTEM and a
// log-on script as an administrator, say) never both create the same
// queue; -check holds it while it looks, so that it never sees a
// replacement half done. The mutex is in the global namespace, which every
// session and a service see. Only SYSTEM and the administrators may make
// it or open it, so that nobody without the right to change the queues can
// hold it and keep a run waiting.
#pragma once

#include <windows.h>

const wchar_t QUEUE_LOCK_NAME[] = L"Global\\trellis-queues";

// The mutex's security: owned by the administrators, full access for SYSTEM
// and them, nobody else. Only an administrator or SYSTEM can make an object
// owned by the administrators, so a mutex of that name with another owner
// is not trellis's lock.
const wchar_t QUEUE_LOCK_SECURITY[] = L"O:BAD:(A;;GA;;;SY)(A;;GA;;;BA)";

// How long a second run waits for the first before it gives up.
const DWORD QUEUE_LOCK_WAIT_MS = 120000;

// Waits up to QUEUE_LOCK_WAIT_MS for the lock; false when another trellis
// still holds it then, or when the lock cannot be had at all (its name taken
// by another object, access refused): the run then changes nothing, and
// queue_lock_refusal says why. A holder that ended without releasing it
// leaves it free (an abandoned mutex counts as had). While the lock is held,
// message boxes are kept and shown once it is let go
// (app/deferred_boxes.h).
bool hold_queue_lock();

// Why the last hold_queue_lock answered false, as a clause for the run's
// line ("another trellis is working on the queues"), without a full stop.
const char *queue_lock_refusal();

// Lets the next run in, then shows the boxes kept meanwhile; nothing when
// the lock is not held.
void release_queue_lock();
