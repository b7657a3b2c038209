// The library's state for the process: the drives it connected and the
// text of its last failure.
#pragma once

#include "mount/mount_paths.h"

const int MOUNTED_DRIVE_COUNT = 26;

struct MountedDrive {
    int in_use;                         // nonzero while the connection is live
    char local_name[MOUNT_NAME_SIZE];   // "G:"
    char remote_name[MOUNT_NAME_SIZE];  // "\\\\node\\PROJ"
};

extern MountedDrive mounted_drives[MOUNTED_DRIVE_COUNT];

// Every failure text of the mount, and the successful result before it is
// handed to the caller.
extern char mount_message[MOUNT_TEXT_SIZE];
