// Asks a node's registry which of its shares covers a path.
#pragma once

#include "mount/mount_paths.h"

enum ShareFound { SHARE_NOT_FOUND, SHARE_BY_NAME, SHARE_BY_DIRECTORY };

struct ShareLookup {
    int registry_reached;   // the node's registry answered
    int list_ended;         // the share list was read to its end
    int found;              // a ShareFound
    char share_name[MOUNT_NAME_SIZE];
};

// One attempt's lookup for candidate (without '/') of path on node. A share
// found by name replaces remainder (with its directory on this machine, else
// "\\"); one found by directory replaces candidate and remainder. Both hold
// MOUNT_PATH_SIZE bytes.
void share_lookup(const char *node, int this_machine, const char *path, char *candidate,
                  char *remainder, ShareLookup *result);
