/*
 * Opens the node's registry and its share key, then hands the key to walk_share_list, which calls
 * back into read_share_value for each index. The result is reset first, so an early return leaves
 * a valid "not found" answer.
 */
#include "mount/share_lookup.h"

#include <cstdio>

#include "common/registry_key.h"
#include "mount/mount_calls.h"

namespace {

const char SHARES_KEY[] = "SYSTEM\\CurrentControlSet\\Services\\LanmanServer\\Shares";

// One value of the open share key, for walk_share_list.
long read_share_value(void *context, unsigned long index, char *name, size_t name_size,
                      unsigned char *data, size_t *data_size)
{
    // The registry call counts in DWORD and the reader in size_t, so the length goes through a
    // local in both directions.
    DWORD data_length = (DWORD)*data_size;
    LONG status = registry_entry(*(HKEY *)context, REGISTRY_VALUES, index, name, name_size, data,
                                 &data_length);
    *data_size = data_length;
    return status;
}

}  // namespace

void share_lookup(const char *node, int this_machine, const char *path, char *candidate,
                  char *remainder, ShareLookup *result)
{
    result->registry_reached = 0;
    result->list_ended = 0;
    result->found = SHARE_NOT_FOUND;
    result->share_name[0] = '\0';

    // The two extra bytes hold the leading backslashes: 2 + 255 characters + the terminator make
    // 258.
    char machine[MOUNT_NAME_SIZE + 2];
    snprintf(machine, sizeof machine, "\\\\%s", node);
    HKEY registry;
    // A null machine name opens the local registry without going through the network name.
    if (mount_calls.reg_connect_registry(this_machine ? nullptr : machine, HKEY_LOCAL_MACHINE,
                                         &registry) != ERROR_SUCCESS)
        return;
    result->registry_reached = 1;

    HKEY shares;
    if (RegOpenKeyExA(registry, SHARES_KEY, 0, KEY_READ, &shares) == ERROR_SUCCESS) {
        walk_share_list(read_share_value, &shares, path, this_machine, candidate, remainder,
                        result);
        RegCloseKey(shares);
    }
    RegCloseKey(registry);
}
