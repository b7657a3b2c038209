/*
 * Looks up Wine's own export in the already loaded ntdll, taking no module reference.
 */
#include "tests/support/wine_only.h"

#include <windows.h>

bool running_under_wine()
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool wine_only(bool wine_answers)
{
    return wine_answers && running_under_wine();
}
