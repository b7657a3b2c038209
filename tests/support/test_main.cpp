// The main of the Windows test programs: GoogleTest's, and before the process
// ends it waits until every thread of it has been born. Wine 8 kills a
// process with SIGSEGV when it ends while one of its threads is still being
// born (the signal that stops the thread finds it without its thread block),
// and GoogleTest starts a thread in every test program, to see the main
// thread end: under load a case that passed in a millisecond would end its
// process before that thread ran, and the test would fail.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

namespace {

// Threads of this process that have begun to run its code and not yet
// ended, the main thread included.
volatile LONG threads_running = 1;

void NTAPI count_running_threads(void *, DWORD reason, void *)
{
    if (reason == DLL_THREAD_ATTACH)
        InterlockedIncrement(&threads_running);
    else if (reason == DLL_THREAD_DETACH)
        InterlockedDecrement(&threads_running);
}

// The threads of this process that the system has, born or not; 0 when it
// cannot tell.
LONG threads_listed()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    LONG count = 0;
    THREADENTRY32 entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            count++;
    }
    CloseHandle(snapshot);
    return count;
}

// Five seconds at most: a thread runs its first code within milliseconds of
// its birth even on a busy machine.
void wait_until_every_thread_is_born()
{
    const int POLLS = 500;
    const DWORD POLL_MS = 10;
    for (int i = 0; i < POLLS && threads_listed() > threads_running; i++)
        Sleep(POLL_MS);
}

}  // namespace

// Called for each thread as it begins to run this program's code and as it
// ends (a TLS callback: the loader calls it before the thread's own code).
extern "C" __attribute__((section(".CRT$XLF"), used))
const PIMAGE_TLS_CALLBACK trellis_count_running_threads = count_running_threads;

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    wait_until_every_thread_is_born();
    return result;
}
