/*
 * Decides whether an enumerated connection is the wanted one by rebuilding its remote name in the
 * form network_name in mount_paths.cpp produces.
 */
#include "mount/connection_names.h"

#include <cstdio>
#include <cstring>

#include "common/text_compare.h"
#include "mount/mount_paths.h"

unsigned long entries_in_buffer(unsigned long count, size_t buffer_size, size_t entry_size)
{
    // Division drops a partial entry: 160000 bytes hold 3333 entries of 48 bytes.
    size_t room = buffer_size / entry_size;
    return count < room ? count : (unsigned long)room;
}

int connection_names_network(const char *local_name, const char *remote_name,
                             const char *network_name)
{
    if (remote_name == nullptr || local_name == nullptr || local_name[0] == '\0')
        return 0;
    char server[MOUNT_NAME_SIZE];
    char path[MOUNT_NAME_SIZE];
    // A remote name with nothing after the server cannot match.
    if (!split_remote_name(remote_name, server, sizeof server, path, sizeof path))
        return 0;
    char formed[2 * MOUNT_NAME_SIZE + 4];
    snprintf(formed, sizeof formed, "\\\\%s\\%s", server, path);
    return strlen(formed) == strlen(network_name) &&
           equal_nocase_n(formed, network_name, sizeof formed) == 0;
}
