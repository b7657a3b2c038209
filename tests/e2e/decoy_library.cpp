// A library planted where trellis must never load a library from (the
// current directory, a relative PATH entry): loading it leaves a marker
// file beside it, "<its own path>.loaded", for the scenario to find.
#include <windows.h>

#include <cstdio>

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(module, path, sizeof path);
    char marker[MAX_PATH + 16];
    if (length == 0 || length >= sizeof path ||
        snprintf(marker, sizeof marker, "%s.loaded", path) >= (int)sizeof marker)
        return TRUE;
    HANDLE file = CreateFileA(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return TRUE;
}
