// trellis.exe loads user32.dll at its first call into it, not at start
// (cmake/trellis_user32.cmake), so that a run without windows never loads
// it. These are the delay-load helper's hooks for that first call: the
// library comes from the system directory only, never from the current
// directory, and when it cannot be loaded or lacks the function called,
// the run says so on standard error and in an event and ends with exit
// code 3, where the helper would raise an exception that ends it without
// a word. The first call of every run comes before any change is made (the
// first box or window), so ending there leaves things as they were.
#include <windows.h>

#include <delayimp.h>

#include <cstdio>

#include "app/event_log.h"
#include "app/exit_codes.h"
#include "common/error_text.h"

namespace {

[[noreturn]] void end_run(const DelayLoadInfo &info, DWORD error, bool function_missing)
{
    char reason[512];
    error_sentence(error, reason, sizeof reason);
    char function[32];
    if (info.dlp.fImportByName)
        snprintf(function, sizeof function, "%.31s", info.dlp.szProcName);
    else
        snprintf(function, sizeof function, "ordinal %lu", (unsigned long)info.dlp.dwOrdinal);
    char text[1024];
    if (function_missing)
        snprintf(text, sizeof text,
                 "trellis.exe found no %s in %s: %s It needs it for its windows and boxes; "
                 "the run ended there, with exit code %d.",
                 function, info.szDll, reason, EXIT_QUEUES_NOT_CREATED);
    else
        snprintf(text, sizeof text,
                 "trellis.exe could not load %s from the system directory: %s It needs it for "
                 "its windows and boxes; the run ended there, with exit code %d.",
                 info.szDll, reason, EXIT_QUEUES_NOT_CREATED);
    HANDLE output = GetStdHandle(STD_ERROR_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE) {
        char line[sizeof text + 2];
        int length = snprintf(line, sizeof line, "%s\r\n", text);
        DWORD written = 0;
        if (length > 0)
            WriteFile(output, line, (DWORD)length, &written, nullptr);
    }
    const char *lines[] = {text};
    write_run_event(EVENT_RUN_FAILED, lines, 1);
    ExitProcess(EXIT_QUEUES_NOT_CREATED);
}

FARPROC WINAPI before_each_step(unsigned step, PDelayLoadInfo info)
{
    if (step != dliNotePreLoadLibrary)
        return nullptr;
    // The helper would try the plain search order after a null answer, so
    // a failure here ends the run at once.
    HMODULE library = LoadLibraryExA(info->szDll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library == nullptr)
        end_run(*info, GetLastError(), false);
    return reinterpret_cast<FARPROC>(library);
}

FARPROC WINAPI on_failure(unsigned step, PDelayLoadInfo info)
{
    end_run(*info, info->dwLastError, step == dliFailGetProc);
}

}  // namespace

PfnDliHook __pfnDliNotifyHook2 = before_each_step;
PfnDliHook __pfnDliFailureHook2 = on_failure;
