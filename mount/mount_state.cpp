/*
 * Defines the connected-drive table and message text, both zero at process start.
 */
#include "mount/mount_state.h"

MountedDrive mounted_drives[MOUNTED_DRIVE_COUNT];
char mount_message[MOUNT_TEXT_SIZE];
