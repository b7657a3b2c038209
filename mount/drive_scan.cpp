/*
 * Keeps the walk's position between calls, so connect_drive can ask for another letter after a
 * refusal; drive_mask must shift in step with drive_index.
 */
#include "mount/drive_scan.h"

#include <cstdio>

#include "mount/mount_calls.h"

namespace {

DWORD drive_mask;  // bit 0 = the letter at drive_index
int drive_index;   // 0 = A: to 25 = Z:, 26 past the end

}  // namespace

int next_free_drive(int *restart, char *drive)
{
    if (*restart) {
        *restart = 0;
        drive_mask = mount_calls.get_logical_drives();
        drive_index = 0;
    } else if (drive_index < 26) {
        // Returning a free letter advanced drive_index but skipped the loop's shift, which is made
        // up here.
        drive_mask >>= 1;
    }
    for (; drive_index < 26; drive_index++, drive_mask >>= 1) {
        if (drive_mask & 1)
            continue;
        snprintf(drive, 3, "%c:", 'A' + drive_index);
        char root[4];
        snprintf(root, sizeof root, "%c:\\", 'A' + drive_index);
        if (mount_calls.get_drive_type(root) == DRIVE_NO_ROOT_DIR) {
            drive_index++;
            return 1;
        }
    }
    return 0;
}
