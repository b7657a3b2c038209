/*
 * Builds a mutex from SDDL text, freeing the parsed descriptor before returning.
 */
#include "tests/support/named_mutex.h"

#include <sddl.h>

HANDLE mutex_with_security(const wchar_t *name, const wchar_t *security)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(security, SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return nullptr;
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, descriptor, FALSE};
    HANDLE mutex = CreateMutexW(&attributes, FALSE, name);
    // Saved because LocalFree may overwrite it: ERROR_ALREADY_EXISTS, with which an existing mutex
    // keeps its own security, must reach the caller.
    DWORD error = GetLastError();
    LocalFree(descriptor);
    SetLastError(error);
    return mutex;
}
