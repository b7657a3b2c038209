// Binds jobvex.dll by ordinal at the first call into it, loaded by full path
// from where the suite's libraries are installed. When the library or
// one of its ordinals cannot be had, every call answers JOBVEX_UNAVAILABLE
// and the user is told once per run, so the program keeps working (and can
// say what is wrong) on a workstation without the batch service's library.
#include "batch/jobvex_binding.h"

#include <cstdio>

#include "common/error_text.h"
#include "common/suite_library.h"
#include "common/system_calls.h"

namespace {

void bind_jobvex();

// Every call of the table at program start: it binds the library, then goes
// on to the call that the binding put in its slot, with its arguments. The
// table's type gives each slot's arguments.
template <auto slot, typename... Args> LONG WINAPI bind_then_call(Args... args)
{
    bind_jobvex();
    return (jobvex_calls.*slot)(args...);
}

const JobvexCalls UNBOUND_CALLS = {
    bind_then_call<&JobvexCalls::create>, bind_then_call<&JobvexCalls::enable>,
    bind_then_call<&JobvexCalls::start>,  bind_then_call<&JobvexCalls::disable>,
    bind_then_call<&JobvexCalls::purge>,  bind_then_call<&JobvexCalls::remove>,
    bind_then_call<&JobvexCalls::query>,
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

// The library itself could not be loaded: no ordinal of it is to blame.
const int NO_MISSING_ORDINAL = 0;

HMODULE library = nullptr;
bool user_told = false;
bool unusable = false;

// The first time the library cannot be used, the user is told why and
// where it was looked for.
void tell_user_once(const SuiteLibrarySearch &search, DWORD error, int missing_ordinal)
{
    if (user_told)
        return;
    user_told = true;
    char reason[512];
    error_text(error, reason, sizeof reason);
    char text[LOOKED_IN_SIZE + 1024];
    if (search.path[0] == '\0')
        snprintf(text, sizeof text,
                 "The batch service client library jobvex.dll could not be loaded:\n%s\n\n"
                 "Looked in:\n%s\n\nQueues can be neither read nor created.",
                 reason, search.looked_in);
    else if (missing_ordinal == NO_MISSING_ORDINAL)
        snprintf(text, sizeof text,
                 "The batch service client library jobvex.dll could not be loaded:\n%s\n%s\n\n"
                 "Queues can be neither read nor created.",
                 search.path, reason);
    else
        snprintf(text, sizeof text,
                 "The batch service client library jobvex.dll could not be loaded:\n%s\n"
                 "ordinal %d: %s\n\nQueues can be neither read nor created.",
                 search.path, missing_ordinal, reason);
    system_calls.message_box(nullptr, text, "ERROR", MB_OK | MB_ICONERROR);
}

// GetProcAddress gives a generic function pointer; going through void(*)()
// is the documented way to convert it to the ordinal's real type.
template <typename Call> bool resolve(int ordinal, Call *call, int *missing_ordinal)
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
    SuiteLibrarySearch search;
    library = load_suite_library(JOBVEX_LIBRARY, &search);
    if (library == nullptr) {
        jobvex_calls = UNAVAILABLE_CALLS;
        unusable = true;
        tell_user_once(search, search.error, NO_MISSING_ORDINAL);
        return;
    }
    JobvexCalls bound = {};
    int missing = NO_MISSING_ORDINAL;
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
    unusable = true;
    tell_user_once(search, error, missing);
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
    unusable = false;
    jobvex_calls = UNBOUND_CALLS;
}

int jobvex_unusable()
{
    return unusable ? 1 : 0;
}

int jobvex_usable()
{
    if (jobvex_calls.query == UNBOUND_CALLS.query)
        bind_jobvex();
    return unusable ? 0 : 1;
}
