/*
 * Reads HKEY_LOCAL_MACHINE one call at a time: each lookup opens its key, uses it and closes it
 * again, so callers never hold a handle from here. The enumeration instead works on a key its
 * caller opened, and leaves it open.
 */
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
    // Closed before the status is judged, so both outcomes release the handle.
    RegCloseKey(handle);
    return status == ERROR_SUCCESS ? HKLM_VALUE_READ : HKLM_VALUE_MISSING;
}

LONG registry_entry(HKEY key, RegistryEntryKind kind, DWORD index, char *name, size_t name_size,
                    BYTE *data, DWORD *data_size)
{
    // The call replaces this with the length found, which is dropped; callers rely on the
    // terminator in name.
    DWORD name_length = (DWORD)name_size;
    if (kind == REGISTRY_SUBKEYS)
        return RegEnumKeyExA(key, index, name, &name_length, nullptr, nullptr, nullptr, nullptr);
    return RegEnumValueA(key, index, name, &name_length, nullptr, nullptr, data, data_size);
}
