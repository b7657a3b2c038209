// A last error that no call sets, put before a call whose failure the
// product describes from GetLastError: a code left over from an earlier call
// (the test's own, or one inside the product) cannot pass for the call's.
#pragma once

#include <windows.h>

const DWORD POISONED_LAST_ERROR = 0xDEADBEEF;

inline void poison_last_error()
{
    SetLastError(POISONED_LAST_ERROR);
}
