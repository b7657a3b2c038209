// ZYNMOUNT_filesystem_mount: makes a directory of another machine reachable
// and hands back its local path, connecting a drive when one is needed.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "common/error_text.h"
#include "common/text_copy.h"
#include "mount/connected_resources.h"
#include "mount/drive_scan.h"
#include "mount/mount_calls.h"
#include "mount/mount_paths.h"
#include "mount/mount_state.h"
#include "mount/share_lookup.h"
#include "mount/system_text.h"
#include "mount/unc_mode.h"
#include "mount/zynmount.h"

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

// What one attempt came to. Only a server without the network name tried
// lets the next, longer candidate be tried.
enum AttemptOutcome {
    ATTEMPT_ANSWERED,         // the local path holds the answer
    ATTEMPT_NO_SUCH_NAME,     // the server has no such network name
    ATTEMPT_REFUSED,          // no free drive, or the connection refused otherwise
    ATTEMPT_TOO_MANY_SHARES,  // the share list never ended and no share covered the path
    ATTEMPT_NAME_TOO_LONG,    // the network name would not fit
};

struct MountRequest {
    const char *node;
    const char *path;
    int this_machine;
    int separators;  // attempts: one more than this
    char *local_path;
};

struct ConnectOutcome {
    DWORD status;         // of the last connection call
    DWORD last_error;     // the platform's last error right after it
    int drive_available;  // 0 when no free letter was left to try
    char drive[MOUNT_NAME_SIZE];
    char network[MOUNT_NAME_SIZE];  // of the last attempt, for the failure text
};

// One attempt's candidate network name and remainder, after the node's
// share list has had its say.
struct AttemptRoute {
    char candidate[MOUNT_PATH_SIZE];
    char remainder[MOUNT_PATH_SIZE];
    int lookup_ran;
    ShareLookup share;
};

// Tries the free letters from A: until one connects or the server refuses
// for another reason than the letter being in use. The drive reported is
// the letter of the last refusal.
void connect_drive(const char *network, ConnectOutcome *outcome)
{
    int restart = 1;
    outcome->drive_available = 1;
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

AttemptOutcome answer(char *local_path, const char *first, const char *second)
{
    succeed(local_path, first, second);
    return ATTEMPT_ANSWERED;
}

// Candidate, remainder and share lookup of one attempt. 0 when this is the
// last attempt and a share list too long to read to its end matched nothing.
int route_attempt(const MountRequest &request, int attempt, AttemptRoute *route)
{
    attempt_candidate(request.path, request.separators, attempt, route->candidate,
                      route->remainder);
    route->share = {};
    route->lookup_ran = strchr(route->candidate, '/') == nullptr;
    if (!route->lookup_ran)
        return 1;
    share_lookup(request.node, request.this_machine, request.path, route->candidate,
                 route->remainder, &route->share);
    const ShareLookup &share = route->share;
    return share.found != SHARE_NOT_FOUND || !share.registry_reached || share.list_ended ||
           attempt != request.separators + 1;
}

// A new drive for the network name, recorded so that the unmount can
// disconnect it.
AttemptOutcome connect_attempt(const MountRequest &request, const char *remainder,
                               ConnectOutcome *connection)
{
    connect_drive(connection->network, connection);
    if (connection->status == NO_ERROR) {
        record_connection(connection->drive, connection->network);
        return answer(request.local_path, connection->drive, remainder);
    }
    if (connection->drive_available && connection->status == ERROR_BAD_NET_NAME)
        return ATTEMPT_NO_SUCH_NAME;
    return ATTEMPT_REFUSED;
}

// Attempt number attempt (from 1): this machine's own answer, a UNC path, a
// drive already connected, or a new one.
AttemptOutcome mount_attempt(const MountRequest &request, int attempt, ConnectOutcome *connection)
{
    AttemptRoute route;
    if (!route_attempt(request, attempt, &route)) {
        snprintf(mount_message, sizeof mount_message,
                 "Error, maximum supported number of share names exceeded, no matching "
                 "share name for %s",
                 route.candidate);
        return ATTEMPT_TOO_MANY_SHARES;
    }
    if (request.this_machine)
        return answer(request.local_path, route.remainder, "");
    // A bare name that no share list confirms still names the root of
    // what is connected: "G:\", never the drive-relative "G:PROJ".
    if (request.separators == 0 && route.share.found == SHARE_NOT_FOUND)
        copy_text(route.remainder, sizeof route.remainder, "\\");

    const char *share_name =
        route.share.found != SHARE_NOT_FOUND ? route.share.share_name : nullptr;
    if (!network_name(request.node, share_name, route.candidate, connection->network,
                      sizeof connection->network)) {
        snprintf(mount_message, sizeof mount_message,
                 "Error Mounting RemotePath=%s; the network name on node %s is longer than "
                 "%d characters",
                 request.path, request.node, MOUNT_NAME_MAX);
        return ATTEMPT_NAME_TOO_LONG;
    }
    if (route.lookup_ran && unc_mode_enabled() && route.share.found == SHARE_BY_DIRECTORY)
        return answer(request.local_path, connection->network, route.remainder);

    char connected[MOUNT_NAME_SIZE];
    if (find_connected_drive(connection->network, connected, sizeof connected))
        return answer(request.local_path, connected, route.remainder);
    return connect_attempt(request, route.remainder, connection);
}

void compose_failure(const ConnectOutcome &outcome, const char *path)
{
    if (!outcome.drive_available) {
        snprintf(mount_message, sizeof mount_message,
                 "Error Mounting RemoteName=%s; All Drives Are Busy", outcome.network);
        return;
    }
    if (outcome.status == ERROR_EXTENDED_ERROR) {
        char error_text[256];
        char provider[256];
        provider_error_text(error_text, provider);
        snprintf(mount_message, sizeof mount_message,
                 "%s: %s Error Mounting RemoteName=%s; LocalName=%s RemotePath=%s", provider,
                 error_text, outcome.network, outcome.drive, path);
        return;
    }
    char system_text[MOUNT_TEXT_SIZE];
    system_message(outcome.last_error, system_text, sizeof system_text);
    snprintf(mount_message, sizeof mount_message,
             "%d - %s Error Mounting RemoteName=%s; LocalName=%s RemotePath=%s",
             (int)outcome.last_error, system_text, outcome.network, outcome.drive, path);
}

// The result of the last attempt made.
int mount_result(AttemptOutcome outcome, const MountRequest &request,
                 const ConnectOutcome &connection, const char **message)
{
    switch (outcome) {
    case ATTEMPT_ANSWERED:
        return 1;
    case ATTEMPT_TOO_MANY_SHARES:
        // The local path keeps the path given.
        if (message != nullptr)
            *message = mount_message;
        return 0;
    case ATTEMPT_NO_SUCH_NAME:
    case ATTEMPT_REFUSED:
        compose_failure(connection, request.path);
        break;
    case ATTEMPT_NAME_TOO_LONG:
        break;
    }
    return fail(request.local_path, message);
}

// 0, with the failure text, for a path or node longer than the library
// takes.
int input_fits(const char *node, const char *path)
{
    if (strlen(path) > (size_t)MOUNT_PATH_MAX) {
        snprintf(mount_message, sizeof mount_message,
                 "Error Mounting: the path is longer than %d characters", MOUNT_PATH_MAX);
        return 0;
    }
    if (strlen(node) > (size_t)MOUNT_NAME_MAX) {
        snprintf(mount_message, sizeof mount_message,
                 "Error Mounting RemotePath=%s; the node name is longer than %d characters", path,
                 MOUNT_NAME_MAX);
        return 0;
    }
    return 1;
}

}  // namespace

int ZYNMOUNT_filesystem_mount(const char *node, const char *path, char *local_path,
                              const char **message)
{
    if (node == nullptr)
        node = "";
    if (path == nullptr)
        path = "";
    if (!input_fits(node, path))
        return fail(local_path, message);
    copy_text(local_path, MOUNT_TEXT_SIZE, path);

    char machine[256];
    DWORD machine_size = sizeof machine;
    int machine_known = mount_calls.get_computer_name(machine, &machine_size);
    MountRequest request = {node, path, is_this_machine(node, machine_known ? machine : nullptr),
                            count_separators(path), local_path};
    if (request.this_machine && request.separators > 0)
        return succeed(local_path, path, "");

    // Each attempt tries a candidate one path component longer, for as long
    // as the server answers that it has no such network name.
    ConnectOutcome connection = {};
    AttemptOutcome outcome = ATTEMPT_NO_SUCH_NAME;
    for (int attempt = 1; attempt <= request.separators + 1; attempt++) {
        outcome = mount_attempt(request, attempt, &connection);
        if (outcome != ATTEMPT_NO_SUCH_NAME)
            break;
    }
    return mount_result(outcome, request, connection, message);
}
