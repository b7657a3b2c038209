// The program's entry point. The DLL search path is narrowed before anything
// else: the current directory can be a project's network drive, and the
// batch service's and the forms library's DLLs must never come from there.
#include <windows.h>

#include "app/run_flow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int)
{
    SetDllDirectoryA("");
    return run_trellis(instance, command_line);
}
