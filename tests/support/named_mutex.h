// A mutex made under a name with the security a test gives it, as another
// program (or another user) would leave it there.
#pragma once

#include <windows.h>

// A mutex named name, not held, with the security descriptor written in SDDL;
// nullptr when either cannot be made (GetLastError says why).
HANDLE mutex_with_security(const wchar_t *name, const wchar_t *security);
