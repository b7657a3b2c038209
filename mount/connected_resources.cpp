/*
 * Fetches the connected disk resources in batches and puts each entry to connection_names_network
 * until one matches, then copies out that entry's drive. Once the enumeration is open, both ways
 * out of the outer loop lead to the single close at the end.
 */
#include "mount/connected_resources.h"

#include "common/text_copy.h"
#include "mount/connection_names.h"
#include "mount/mount_calls.h"

namespace {

const DWORD ENTRIES_PER_FETCH = 5000;
const DWORD ENUM_BUFFER_SIZE = 160000;

alignas(8) unsigned char enum_buffer[ENUM_BUFFER_SIZE];

}  // namespace

int find_connected_drive(const char *network_name, char *local_name, size_t size)
{
    HANDLE enumeration;
    if (mount_calls.wnet_open_enum(RESOURCE_CONNECTED, RESOURCETYPE_DISK, RESOURCEUSAGE_CONNECTABLE,
                                   nullptr, &enumeration) != NO_ERROR)
        return 0;
    int found = 0;
    for (;;) {
        // The call overwrites both values, so they are set afresh for each batch.
        DWORD count = ENTRIES_PER_FETCH;
        DWORD buffer_size = sizeof enum_buffer;
        if (mount_calls.wnet_enum_resource(enumeration, &count, enum_buffer, &buffer_size) !=
            NO_ERROR)
            break;
        const NETRESOURCEA *entries = (const NETRESOURCEA *)enum_buffer;
        // Keeps the loop within enum_buffer even if the reported count is larger than it can hold.
        DWORD usable = entries_in_buffer(count, sizeof enum_buffer, sizeof(NETRESOURCEA));
        for (DWORD i = 0; i < usable; i++) {
            if (connection_names_network(entries[i].lpLocalName, entries[i].lpRemoteName,
                                         network_name)) {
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
