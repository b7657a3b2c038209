// Walks a node's share list, as its registry hands the values over, for the
// share that covers a path. No Windows calls: the values come from a reader.
#pragma once

#include <cstddef>

#include "mount/mount_paths.h"

// The registry's answer for an index past the end of the list.
const long SHARE_LIST_END = 259;
// Indices read at most, when the list does not end.
const unsigned long MAX_SHARE_INDICES = 32768;
// Room for one share's data.
const size_t SHARE_DATA_SIZE = 256;

enum ShareFound {
    SHARE_NOT_FOUND,
    SHARE_BY_NAME,
    SHARE_BY_DIRECTORY
};

struct ShareLookup {
    int registry_reached;  // the node's registry answered
    int list_ended;        // the share list was read to its end
    int found;             // a ShareFound
    char share_name[MOUNT_NAME_SIZE];
};

// Reads the share at index: its name (name_size bytes, terminated) and its
// data (*data_size bytes of room on entry, the length read on return).
// Answers 0, SHARE_LIST_END, or any other status for a share passed over.
typedef long (*ShareReader)(void *context, unsigned long index, char *name, size_t name_size,
                            unsigned char *data, size_t *data_size);

// Reads shares from index 0 until one covers the candidate or the path, the
// list ends, or MAX_SHARE_INDICES were read. A share found by name replaces
// remainder (with its directory on this machine, else "\\"); one found by
// directory replaces candidate and remainder. Both hold MOUNT_PATH_SIZE
// bytes. Sets list_ended, found and share_name of result.
void walk_share_list(ShareReader read, void *context, const char *path, int this_machine,
                     char *candidate, char *remainder, ShareLookup *result);
