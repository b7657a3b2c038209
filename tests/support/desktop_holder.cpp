// Keeps a test prefix's desktop in use for a whole test run. Wine starts
// explorer.exe, the owner of the desktop window, from the first program that
// needs the desktop, and explorer takes that program's standard error with
// it; it stays while any program of the prefix uses the desktop, and leaves
// a second after the last. Started by a test, it would hold ctest's pipe of
// that test open while the other tests run, and ctest would wait for the
// pipe until the test's timeout. This program brings explorer up from a
// start of its own, with its output on /dev/null (scripts/desktop-holder.sh),
// and uses the desktop until it is told to stop, so no test ever starts it.
// It shows no window: nothing here can take the focus from a test.
//   desktop_holder hold   uses the desktop until "stop"; at once done when
//                         another holder runs
//   desktop_holder wait   waits up to a minute for a holder to be ready
//   desktop_holder stop   ends the holder and waits until it is gone
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

const char READY_EVENT[] = "trellis test desktop holder ready";
const char STOP_EVENT[] = "trellis test desktop holder stop";
const DWORD WAIT_LIMIT_MS = 60000;
const DWORD POLL_MS = 20;

int hold()
{
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, STOP_EVENT);
    if (stop == nullptr) {
        fprintf(stderr, "desktop_holder: no stop event (error %lu)\n", GetLastError());
        return 1;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        return 0;
    if (GetDesktopWindow() == nullptr) {
        fprintf(stderr, "desktop_holder: no desktop window (error %lu)\n", GetLastError());
        return 1;
    }
    HANDLE ready = CreateEventA(nullptr, TRUE, TRUE, READY_EVENT);
    WaitForSingleObject(stop, INFINITE);
    CloseHandle(ready);
    CloseHandle(stop);
    return 0;
}

// Whether the named event is there (present) or gone (!present) within
// limit_ms.
bool event_seen(const char *name, bool present, DWORD limit_ms)
{
    for (DWORD waited = 0;; waited += POLL_MS) {
        HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, name);
        if (event != nullptr)
            CloseHandle(event);
        if ((event != nullptr) == present)
            return true;
        if (waited >= limit_ms)
            return false;
        Sleep(POLL_MS);
    }
}

int wait_ready()
{
    if (event_seen(READY_EVENT, true, WAIT_LIMIT_MS))
        return 0;
    fprintf(stderr, "desktop_holder: no holder became ready within %lu s\n", WAIT_LIMIT_MS / 1000);
    return 1;
}

int stop()
{
    HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, STOP_EVENT);
    if (event == nullptr)
        return 0;
    SetEvent(event);
    CloseHandle(event);
    // A holder started right after this must find no stop event left.
    if (event_seen(STOP_EVENT, false, WAIT_LIMIT_MS))
        return 0;
    fprintf(stderr, "desktop_holder: the holder did not end within %lu s\n", WAIT_LIMIT_MS / 1000);
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    const char *mode = argc == 2 ? argv[1] : "";
    if (strcmp(mode, "hold") == 0)
        return hold();
    if (strcmp(mode, "wait") == 0)
        return wait_ready();
    if (strcmp(mode, "stop") == 0)
        return stop();
    fprintf(stderr, "usage: desktop_holder hold|wait|stop\n");
    return 2;
}
