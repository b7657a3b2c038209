// The calls into the batch service's client library jobvex.dll, bound by
// ordinal at first use. Tests may fill jobvex_calls with doubles of their own;
// restore_jobvex_calls puts the binding back as at program start.
#pragma once

#include <windows.h>

#include "batch/queue_record.h"

typedef LONG(WINAPI *QueueCreateCall)(const char *queue, QueueRecord record);
typedef LONG(WINAPI *QueueNameCall)(const char *queue);
typedef LONG(WINAPI *QueueQueryCall)(const char *queue, LONG level, void *buffer, DWORD size,
                                     DWORD *needed);

struct JobvexCalls {
    QueueCreateCall create;  // ordinal 4
    QueueNameCall enable;    // ordinal 22, after a creation
    QueueNameCall start;     // ordinal 8, after a creation
    QueueNameCall disable;   // ordinal 23, before a removal
    QueueNameCall purge;     // ordinal 6, before a removal
    QueueNameCall remove;    // ordinal 7
    QueueQueryCall query;    // ordinal 12
};

const char JOBVEX_LIBRARY[] = "jobvex.dll";

// What every call answers when the library or one of its ordinals cannot be
// had; it is neither success (0), access denied (5) nor "buffer too small"
// (122), so callers take it as a plain failure.
const LONG JOBVEX_UNAVAILABLE = ERROR_DLL_NOT_FOUND;

extern JobvexCalls jobvex_calls;

// Back to binding at first use; forgets an earlier binding and that the user
// was told the library is missing.
void restore_jobvex_calls();

// 1 once this run found that the library, or one of its ordinals, cannot be
// had; every call then fails.
int jobvex_unusable();

// Binds the library now when no call has bound it yet (telling the user
// once when it cannot be had), without calling into it; answers 1 when it
// can be used. A run that has nothing to ask the service still says
// whether it could.
int jobvex_usable();
