#include "mount/share_lookup.h"

#include <cstdio>

#include "app/text_copy.h"
#include "mount/mount_calls.h"

namespace {

const char SHARES_KEY[] = "SYSTEM\\CurrentControlSet\\Services\\LanmanServer\\Shares";
const DWORD MAX_SHARE_INDICES = 32768;
const DWORD SHARE_DATA_SIZE = 256;

// Judges one share; 1 when it covers the candidate or the path.
int judge_share(const char *name, const unsigned char *data, DWORD length, const char *path,
                int this_machine, char *candidate, char *remainder, ShareLookup *result)
{
    char directory[MOUNT_NAME_SIZE];
    share_directory(data, length, directory, sizeof directory);
    if (same_text_ignoring_case(candidate, name, MOUNT_PATH_SIZE)) {
        result->found = SHARE_BY_NAME;
        copy_text(remainder, MOUNT_PATH_SIZE, this_machine ? directory : "\\");
    } else if (match_share_directory(path, directory, candidate, MOUNT_PATH_SIZE, remainder,
                                     MOUNT_PATH_SIZE)) {
        result->found = SHARE_BY_DIRECTORY;
    } else {
        return 0;
    }
    copy_text(result->share_name, sizeof result->share_name, name);
    return 1;
}

}  // namespace

void share_lookup(const char *node, int this_machine, const char *path, char *candidate,
                  char *remainder, ShareLookup *result)
{
    result->registry_reached = 0;
    result->list_ended = 0;
    result->found = SHARE_NOT_FOUND;
    result->share_name[0] = '\0';

    char machine[MOUNT_NAME_SIZE + 2];
    snprintf(machine, sizeof machine, "\\\\%s", node);
    HKEY registry;
    if (mount_calls.reg_connect_registry(this_machine ? nullptr : machine, HKEY_LOCAL_MACHINE,
                                         &registry) != ERROR_SUCCESS)
        return;
    result->registry_reached = 1;

    HKEY shares;
    if (RegOpenKeyExA(registry, SHARES_KEY, 0, KEY_READ, &shares) == ERROR_SUCCESS) {
        for (DWORD index = 0; index < MAX_SHARE_INDICES; index++) {
            char name[MOUNT_NAME_SIZE];
            unsigned char data[SHARE_DATA_SIZE];
            DWORD name_size = sizeof name;
            DWORD data_size = sizeof data;
            LONG status = RegEnumValueA(shares, index, name, &name_size, nullptr, nullptr, data,
                                        &data_size);
            if (status == ERROR_NO_MORE_ITEMS) {
                result->list_ended = 1;
                break;
            }
            if (status != ERROR_SUCCESS)
                continue;
            if (judge_share(name, data, data_size, path, this_machine, candidate, remainder,
                            result))
                break;
        }
        RegCloseKey(shares);
    }
    RegCloseKey(registry);
}
