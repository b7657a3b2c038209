#include "common/registry_key.h"

int hklm_key_exists(const char *key)
{
    HKEY handle;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return 0;
    RegCloseKey(handle);
    return 1;
}

int read_hklm_value(const char *key, const char *name, DWORD *type, BYTE *data, DWORD *size)
{
    HKEY handle;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return HKLM_KEY_MISSING;
    LONG status = RegQueryValueExA(handle, name, nullptr, type, data, size);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS ? HKLM_VALUE_READ : HKLM_VALUE_MISSING;
}
