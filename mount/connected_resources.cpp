#include "mount/connected_resources.h"

#include <cstdio>
#include <cstring>

#include "app/text_copy.h"
#include "mount/mount_calls.h"
#include "mount/mount_paths.h"

namespace {

const DWORD ENTRIES_PER_FETCH = 5000;
const DWORD ENUM_BUFFER_SIZE = 160000;

alignas(8) unsigned char enum_buffer[ENUM_BUFFER_SIZE];

int names_network(const NETRESOURCEA &entry, const char *network_name)
{
    if (entry.lpRemoteName == nullptr || entry.lpLocalName == nullptr ||
        entry.lpLocalName[0] == '\0')
        return 0;
    char server[MOUNT_NAME_SIZE];
    char path[MOUNT_NAME_SIZE];
    if (!split_remote_name(entry.lpRemoteName, server, sizeof server, path, sizeof path))
        return 0;
    char formed[2 * MOUNT_NAME_SIZE + 4];
    snprintf(formed, sizeof formed, "\\\\%s\\%s", server, path);
    return strlen(formed) == strlen(network_name) &&
           same_text_ignoring_case(formed, network_name, sizeof formed);
}

}  // namespace

int find_connected_drive(const char *network_name, char *local_name, size_t size)
{
    HANDLE enumeration;
    if (mount_calls.wnet_open_enum(RESOURCE_CONNECTED, RESOURCETYPE_DISK,
                                   RESOURCEUSAGE_CONNECTABLE, nullptr,
                                   &enumeration) != NO_ERROR)
        return 0;
    int found = 0;
    for (;;) {
        DWORD count = ENTRIES_PER_FETCH;
        DWORD buffer_size = sizeof enum_buffer;
        if (mount_calls.wnet_enum_resource(enumeration, &count, enum_buffer, &buffer_size) !=
            NO_ERROR)
            break;
        const NETRESOURCEA *entries = (const NETRESOURCEA *)enum_buffer;
        for (DWORD i = 0; i < count && i < ENUM_BUFFER_SIZE / sizeof(NETRESOURCEA); i++) {
            if (names_network(entries[i], network_name)) {
                copy_text(local_name, size, entries[i].lpLocalName);
                found = 1;
                break;
            }
        }
        if (found)
            break;
    }
    mount_calls.wnet_close_enum(enumeration);
    return found;
}
