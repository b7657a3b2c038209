/*
 * Decides once whether UNC answers are on and keeps the answer in unc_mode_state. The environment
 * setting is checked first, as it can end the decision without touching the registry; then
 * microstation_version searches the vendors' keys and version_enables_unc judges the version
 * found.
 */
#include "mount/unc_mode.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/registry_key.h"
#include "common/text_compare.h"
#include "common/text_copy.h"
#include "mount/mount_paths.h"

int unc_mode_state = UNC_MODE_UNDECIDED;

namespace {

int subkey_has_path(HKEY key, const char *name)
{
    HKEY subkey;
    if (RegOpenKeyExA(key, name, 0, KEY_READ, &subkey) != ERROR_SUCCESS)
        return 0;
    char path[1024];
    DWORD size = sizeof path;
    // A "PathName" longer than the buffer gives a status other than success, so such a subkey does
    // not count.
    LONG status = RegQueryValueExA(subkey, "PathName", nullptr, nullptr, (BYTE *)path, &size);
    RegCloseKey(subkey);
    return status == ERROR_SUCCESS;
}

// The greatest version below the vendor's key, when its key opens.
int version_below(const char *vendor, char *version, size_t size)
{
    char key_path[MOUNT_TEXT_SIZE];
    snprintf(key_path, sizeof key_path, "SOFTWARE\\%s\\%s", vendor, "MicroStation");
    highest_subkey_with_path(key_path, version, size);
    snprintf(key_path, sizeof key_path, "SOFTWARE\\%s\\%s\\%s", vendor, "MicroStation", version);
    return hklm_key_exists(key_path);
}

int decide_unc_mode()
{
    const char *setting = getenv("ZYN_UNC_FILES");
    // Comparing four characters takes in the terminator, so "off" matches but "OFFLINE" does not.
    if (setting != nullptr && equal_nocase_n(setting, "OFF", 4) == 0)
        return 0;
    char version[MOUNT_NAME_SIZE];
    if (!microstation_version(version, sizeof version))
        return 0;
    return version_enables_unc(version);
}

}  // namespace

int highest_subkey_with_path(const char *key_path, char *name, size_t size)
{
    copy_text(name, size, "");
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key_path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    int found = 0;
    char subkey[MOUNT_NAME_SIZE];
    // Any status other than success ends the walk, not only the end of the list.
    for (DWORD index = 0; registry_entry(key, REGISTRY_SUBKEYS, index, subkey, sizeof subkey,
                                         nullptr, nullptr) == ERROR_SUCCESS;
         index++) {
        if (!subkey_has_path(key, subkey))
            continue;
        // The first match is taken without a comparison, later ones only when greater in byte
        // order: "05.07" replaces "05.05", and a following "05.06" is ignored.
        if (!found || strcmp(subkey, name) > 0)
            copy_text(name, size, subkey);
        found = 1;
    }
    RegCloseKey(key);
    return found;
}

int microstation_version(char *version, size_t size)
{
    // The second vendor is tried only when the first fails, and its search starts by emptying
    // version.
    if (version_below("Bentley", version, size) || version_below("Quorvantis", version, size))
        return 1;
    // A failed search may have left a subkey name in version, so it is emptied before reporting
    // none.
    copy_text(version, size, "");
    return 0;
}

int unc_mode_enabled()
{
    // Later changes to the environment or registry have no effect once the state is 0 or 1.
    if (unc_mode_state == UNC_MODE_UNDECIDED)
        unc_mode_state = decide_unc_mode();
    return unc_mode_state;
}
