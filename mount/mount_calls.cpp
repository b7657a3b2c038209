/*
 * Holds the table of replaceable calls as a writable copy of a constant one, so a test can swap
 * single entries and restore them all.
 */
#include "mount/mount_calls.h"

#include "common/runtime_descriptor.h"
#include "mount/message_box.h"
#include "mount/network_calls.h"

namespace {

// Initialised by position: keep the order of MountCalls' members.
const MountCalls REAL_CALLS = {
    RegConnectRegistryA,
    network_open_enum,
    network_enum_resource,
    network_close_enum,
    network_add_connection2,
    network_cancel_connection2,
    network_get_last_error,
    GetComputerNameA,
    GetLogicalDrives,
    GetDriveTypeA,
    Sleep,
    show_message_box,
    close_runtime_descriptor,
};

}  // namespace

MountCalls mount_calls = REAL_CALLS;

void restore_mount_calls()
{
    mount_calls = REAL_CALLS;
}
