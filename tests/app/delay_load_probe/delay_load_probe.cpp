// A program whose calls into two libraries are loaded at the first call,
// with trellis.exe's hooks (app/user32_on_first_call.cpp), as trellis.exe
// loads user32.dll: "library" calls into trellis_absent.dll, which is not in
// the system directory, "function" calls a function that version.dll lacks.
#include <cstring>

// Declared without __declspec(dllimport), as the calls into user32.dll are
// compiled for the delay import (cmake/trellis_user32.cmake).
extern "C" int __stdcall trellis_absent_call(void);
extern "C" int __stdcall TrellisAbsentFunction(void);

int main(int argc, char **argv)
{
    if (argc == 2 && strcmp(argv[1], "library") == 0)
        return trellis_absent_call();
    if (argc == 2 && strcmp(argv[1], "function") == 0)
        return TrellisAbsentFunction();
    return 2;
}
