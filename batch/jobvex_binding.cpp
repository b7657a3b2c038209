// Binds jobvex.dll by ordinal at the first call into it. When the library or
// one of its ordinals cannot be had, every call answers JOBVEX_UNAVAILABLE
// and the user is told once per run, so the program keeps working (and can
// say what is wrong) on a workstation without the batch service's library.
#include "batch/jobvex_binding.h"

#include <cstdio>

#include "app/system_calls.h"

namespace {

LONG WINAPI bind_then_create(const char *queue, QueueRecord record);
LONG WINAPI bind_then_enable(const char *queue);
LONG WINAPI bind_then_start(const char *queue);
LONG WINAPI bind_then_disable(const char *queue);
LONG WINAPI bind_then_purge(const char *queue);
LONG WINAPI bind_then_remove(const char *queue);
LONG WINAPI bind_then_query(const char *queue, LONG level, void *buffer, DWORD size,
                            DWORD *needed);

const JobvexCalls UNBOUND_CALLS = {
    bind_then_create, bind_then_enable,  bind_then_start, bind_then_disable,
    bind_then_purge,  bind_then_remove,  bind_then_query,
};

LONG WINAPI unavailable_create(const char *, QueueRecord)
{
    return JOBVEX_UNAVAILABLE;
}

LONG WINAPI unavailable_name_call(const char *)
{
    return JOBVEX_UNAVAILABLE;
}

LONG WINAPI unavailable_query(const char *, LONG, void *, DWORD, DWORD *)
{
    return JOBVEX_UNAVAILABLE;
}

const JobvexCalls UNAVAILABLE_CALLS = {
    unavailable_create,    unavailable_name_call, unavailable_name_call, unavailable_name_call,
    unavailable_name_call, unavailable_name_call, unavailable_query,
};

HMODULE library = nullptr;
bool user_told = false;

// The system's own text for an error code, without its line break.
void system_reason(DWORD error, char *text, size_t size)
{
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, text, (DWORD)size, nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                          text[length - 1] == ' '))
        text[--length] = '\0';
    if (length == 0)
        snprintf(text, size, "system error %lu", (unsigned long)error);
}

void tell_user_once(DWORD error, int missing_ordinal)
{
    if (user_told)
        return;
    user_told = true;
    char reason[512];
    system_reason(error, reason, sizeof reason);
    char text[768];
    if (missing_ordinal == 0)
        snprintf(text, sizeof text,
                 "The batch service client library jobvex.dll could not be loaded:\n%s\n\n"
                 "Queues can be neither read nor created.",
                 reason);
    else
        snprintf(text, sizeof text,
                 "The batch service client library jobvex.dll could not be loaded:\n"
                 "ordinal %d: %s\n\nQueues can be neither read nor created.",
                 missing_ordinal, reason);
    system_calls.message_box(nullptr, text, "ERROR", MB_OK | MB_ICONERROR);
}

// GetProcAddress gives a generic function pointer; going through void(*)()
// is the documented way to convert it to the ordinal's real type.
template <typename Call>
bool resolve(int ordinal, Call *call, int *missing_ordinal)
{
    FARPROC proc = GetProcAddress(library, MAKEINTRESOURCEA(ordinal));
    if (proc == nullptr) {
        *missing_ordinal = ordinal;
        return false;
    }
    *call = reinterpret_cast<Call>(reinterpret_cast<void (*)()>(proc));
    return true;
}

// A library that lacks any of the seven ordinals is not the one the program
// expects, so it is not used at all.
void bind_jobvex()
{
    library = LoadLibraryA(JOBVEX_LIBRARY);
    if (library == nullptr) {
        DWORD error = GetLastError();
        jobvex_calls = UNAVAILABLE_CALLS;
        tell_user_once(error, 0);
        return;
    }
    JobvexCalls bound = {};
    int missing = 0;
    if (resolve(4, &bound.create, &missing) && resolve(22, &bound.enable, &missing) &&
        resolve(8, &bound.start, &missing) && resolve(23, &bound.disable, &missing) &&
        resolve(6, &bound.purge, &missing) && resolve(7, &bound.remove, &missing) &&
        resolve(12, &bound.query, &missing)) {
        jobvex_calls = bound;
        return;
    }
    DWORD error = GetLastError();
    FreeLibrary(library);
    library = nullptr;
    jobvex_calls = UNAVAILABLE_CALLS;
    tell_user_once(error, missing);
}

LONG WINAPI bind_then_create(const char *queue, QueueRecord record)
{
    bind_jobvex();
    return jobvex_calls.create(queue, record);
}

LONG WINAPI bind_then_enable(const char *queue)
{
    bind_jobvex();
    return jobvex_calls.enable(queue);
}

LONG WINAPI bind_then_start(const char *queue)
{
    bind_jobvex();
    return jobvex_calls.start(queue);
}

LONG WINAPI bind_then_disable(const char *queue)
{
    bind_jobvex();
    return jobvex_calls.disable(queue);
}

LONG WINAPI bind_then_purge(const char *queue)
{
    bind_jobvex();
    return jobvex_calls.purge(queue);
}

LONG WINAPI bind_then_remove(const char *queue)
{
    bind_jobvex();
    return jobvex_calls.remove(queue);
}

LONG WINAPI bind_then_query(const char *queue, LONG level, void *buffer, DWORD size,
                            DWORD *needed)
{
    bind_jobvex();
    return jobvex_calls.query(queue, level, buffer, size, needed);
}

}  // namespace

JobvexCalls jobvex_calls = UNBOUND_CALLS;

void restore_jobvex_calls()
{
    if (library != nullptr) {
        FreeLibrary(library);
        library = nullptr;
    }
    user_told = false;
    jobvex_calls = UNBOUND_CALLS;
}
