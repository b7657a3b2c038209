// The program's entry point. The DLL search path is narrowed before anything
// else: the current directory can be a project's network drive, and no DLL
// must come from there. The batch service's and the forms library's DLLs are
// in any case loaded by full path (common/suite_library.h), since not every
// system honours this call.
#include <windows.h>

#include "app/run_flow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int)
{
    SetDllDirectoryA("");
    return run_trellis(instance, command_line);
}
