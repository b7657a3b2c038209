// Asks a node's registry which of its shares covers a path.
#pragma once

#include "mount/share_list.h"

// One attempt's lookup for candidate (without '/') of path on node. A share
// found by name replaces remainder (with its directory on this machine, else
// "\\"); one found by directory replaces candidate and remainder. Both hold
// MOUNT_PATH_SIZE bytes.
void share_lookup(const char *node, int this_machine, const char *path, char *candidate,
                  char *remainder, ShareLookup *result);
