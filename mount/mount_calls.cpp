#include "mount/mount_calls.h"

#include <io.h>

namespace {

int close_runtime_descriptor(int descriptor)
{
    return _close(descriptor);
}

const MountCalls REAL_CALLS = {
    RegConnectRegistryA, WNetOpenEnumA,    WNetEnumResourceA, WNetCloseEnum,
    WNetAddConnection2A, WNetCancelConnection2A, WNetGetLastErrorA, GetComputerNameA,
    GetLogicalDrives,    GetDriveTypeA,    Sleep,             MessageBoxA,
    close_runtime_descriptor,
};

}  // namespace

MountCalls mount_calls = REAL_CALLS;

void restore_mount_calls()
{
    mount_calls = REAL_CALLS;
}
