// A jobvex.dll that lacks most of the ordinals, as a foreign or damaged
// library of that name would: trellis must not use it at all.
#include <windows.h>

extern "C" LONG WINAPI incomplete_create(const char *, const void *)
{
    return 0;
}
