// The program's entry point. The DLL search path is narrowed before anything
// else: the current directory can be a project's network drive, and no DLL
// must come from there. zynmount.dll and the batch service's and the forms
// library's DLLs are in any case loaded by full path (common/
// zynmount_binding.h, common/suite_library.h), and user32.dll from the
// system directory (app/user32_on_first_call.cpp), since not every system
// honours this call.
#include <windows.h>

#include "app/command_options.h"
#include "app/run_flow.h"

// The command line is taken from the process itself: the runtime's start-up
// code skips every byte from 0x80 up after the program's name as if it were
// a blank, which would turn an en dash typed for "-sync" into "sync".
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    SetDllDirectoryA("");
    return run_trellis(instance, program_arguments(GetCommandLineA()));
}
