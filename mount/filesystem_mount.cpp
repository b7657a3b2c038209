// ZYNMOUNT_filesystem_mount: makes a directory of another machine reachable
// and hands back its local path, connecting a drive when one is needed.
#include "mount/zynmount.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "common/text_copy.h"
#include "mount/connected_resources.h"
#include "mount/drive_scan.h"
#include "common/error_text.h"
#include "mount/mount_calls.h"
#include "mount/mount_paths.h"
#include "mount/mount_state.h"
#include "mount/share_lookup.h"
#include "mount/system_text.h"
#include "mount/unc_mode.h"

namespace {

int succeed(char *local_path, const char *first, const char *second)
{
    snprintf(mount_message, sizeof mount_message, "%s%s", first, second);
    copy_text(local_path, MOUNT_TEXT_SIZE, mount_message);
    return 1;
}

int fail(char *local_path, const char **message)
{
    if (local_path != nullptr)
        local_path[0] = '\0';
    if (message != nullptr)
        *message = mount_message;
    return 0;
}

void record_connection(const char *drive, const char *network)
{
    for (MountedDrive &entry : mounted_drives) {
        if (entry.in_use)
            continue;
        entry.in_use = 1;
        copy_text(entry.local_name, sizeof entry.local_name, drive);
        copy_text(entry.remote_name, sizeof entry.remote_name, network);
        return;
    }
}

struct ConnectOutcome {
    DWORD status;           // of the last connection call, 85 before any
    DWORD last_error;       // the platform's last error right after it
    int drive_available;    // 0 when no free letter was left to try
    char drive[MOUNT_NAME_SIZE];
};

// Tries the free letters from A: until one connects or the server refuses
// for another reason than the letter being in use. The drive reported is
// the letter of the last refusal.
void connect_drive(const char *network, ConnectOutcome *outcome)
{
    int restart = 1;
    outcome->status = ERROR_ALREADY_ASSIGNED;
    while (outcome->status == ERROR_ALREADY_ASSIGNED) {
        char drive[MOUNT_NAME_SIZE];
        if (!next_free_drive(&restart, drive)) {
            outcome->drive_available = 0;
            return;
        }
        NETRESOURCEA resource = {};
        resource.dwType = RESOURCETYPE_DISK;
        resource.lpLocalName = drive;
        resource.lpRemoteName = (LPSTR)network;
        resource.lpProvider = nullptr;
        outcome->status = mount_calls.wnet_add_connection2(&resource, nullptr, nullptr, 0);
        outcome->last_error = GetLastError();
        copy_text(outcome->drive, sizeof outcome->drive, drive);
    }
}

void compose_failure(const ConnectOutcome &outcome, const char *network, const char *path)
{
    if (!outcome.drive_available) {
        snprintf(mount_message, sizeof mount_message,
                 "Error Mounting RemoteName=%s; All Drives Are Busy", network);
        return;
    }
    if (outcome.status == ERROR_EXTENDED_ERROR) {
        char error_text[256];
        char provider[256];
        provider_error_text(error_text, provider);
        snprintf(mount_message, sizeof mount_message,
                 "%s: %s Error Mounting RemoteName=%s; LocalName=%s RemotePath=%s", provider,
                 error_text, network, outcome.drive, path);
        return;
    }
    char system_text[MOUNT_TEXT_SIZE];
    system_message(outcome.last_error, system_text, sizeof system_text);
    snprintf(mount_message, sizeof mount_message,
             "%d - %s Error Mounting RemoteName=%s; LocalName=%s RemotePath=%s",
             (int)outcome.last_error, system_text, network, outcome.drive, path);
}

}  // namespace

int ZYNMOUNT_filesystem_mount(const char *node, const char *path, char *local_path,
                              const char **message)
{
    if (node == nullptr)
        node = "";
    if (path == nullptr)
        path = "";
    if (strlen(path) > (size_t)MOUNT_PATH_MAX) {
        snprintf(mount_message, sizeof mount_message,
                 "Error Mounting: the path is longer than %d characters", MOUNT_PATH_MAX);
        return fail(local_path, message);
    }
    if (strlen(node) > (size_t)MOUNT_NAME_MAX) {
        snprintf(mount_message, sizeof mount_message,
                 "Error Mounting RemotePath=%s; the node name is longer than %d characters", path,
                 MOUNT_NAME_MAX);
        return fail(local_path, message);
    }
    copy_text(local_path, MOUNT_TEXT_SIZE, path);

    char machine[256];
    DWORD machine_size = sizeof machine;
    int machine_known = mount_calls.get_computer_name(machine, &machine_size);
    int this_machine = is_this_machine(node, machine_known ? machine : nullptr);
    int separators = count_separators(path);
    if (this_machine && separators > 0)
        return succeed(local_path, path, "");

    ConnectOutcome outcome = {};
    outcome.status = ERROR_ALREADY_ASSIGNED;
    outcome.drive_available = 1;
    char network[MOUNT_NAME_SIZE] = "";
    for (int attempt = 1; attempt <= separators + 1 && outcome.drive_available &&
                          (outcome.status == ERROR_ALREADY_ASSIGNED ||
                           outcome.status == ERROR_BAD_NET_NAME);
         attempt++) {
        char candidate[MOUNT_PATH_SIZE];
        char remainder[MOUNT_PATH_SIZE];
        attempt_candidate(path, separators, attempt, candidate, remainder);

        ShareLookup share = {};
        int lookup_ran = strchr(candidate, '/') == nullptr;
        if (lookup_ran) {
            share_lookup(node, this_machine, path, candidate, remainder, &share);
            if (share.found == SHARE_NOT_FOUND && share.registry_reached && !share.list_ended &&
                attempt == separators + 1) {
                snprintf(mount_message, sizeof mount_message,
                         "Error, maximum supported number of share names exceeded, no matching "
                         "share name for %s",
                         candidate);
                if (message != nullptr)
                    *message = mount_message;
                return 0;
            }
        }
        if (this_machine)
            return succeed(local_path, remainder, "");
        // A bare name that no share list confirms still names the root of
        // what is connected: "G:\", never the drive-relative "G:PROJ".
        if (separators == 0 && share.found == SHARE_NOT_FOUND)
            copy_text(remainder, sizeof remainder, "\\");

        if (!network_name(node, share.found != SHARE_NOT_FOUND ? share.share_name : nullptr,
                          candidate, network, sizeof network)) {
            snprintf(mount_message, sizeof mount_message,
                     "Error Mounting RemotePath=%s; the network name on node %s is longer than "
                     "%d characters",
                     path, node, MOUNT_NAME_MAX);
            return fail(local_path, message);
        }
        if (lookup_ran && unc_mode_enabled() && share.found == SHARE_BY_DIRECTORY)
            return succeed(local_path, network, remainder);

        char connected[MOUNT_NAME_SIZE];
        if (find_connected_drive(network, connected, sizeof connected))
            return succeed(local_path, connected, remainder);

        connect_drive(network, &outcome);
        if (outcome.status == NO_ERROR) {
            record_connection(outcome.drive, network);
            return succeed(local_path, outcome.drive, remainder);
        }
    }
    compose_failure(outcome, network, path);
    return fail(local_path, message);
}
