// The floor under "trellis.exe -q" with nothing to do: a Win32 program of
// the same kind (GUI subsystem, runtime linked statically) that ends at once
// with exit code 0.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return 0;
}
