// The floor under "trellis.exe -q" with nothing to do: a Win32 program of
// the same kind (GUI subsystem, runtime linked statically, the window
// system's user32.dll loaded at start as by every program with a window)
// that ends at once with exit code 0. Loading user32.dll is most of a GUI
// program's start under Wine (about 30 ms here), so a floor without it
// would measure that, not what trellis does before it ends.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int)
{
    // Never true when the benchmark starts it: the call only makes the
    // program import user32.dll, as trellis.exe does.
    if (command_line != nullptr && command_line[0] == '\x01')
        MessageBoxA(nullptr, command_line, nullptr, MB_OK);
    return 0;
}
