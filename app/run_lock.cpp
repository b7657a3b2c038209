#include "app/run_lock.h"

#include <sddl.h>

const char QUEUE_LOCK_BUSY_TEXT[] = "Nothing was done: another trellis is working on the queues.";

namespace {

// SYSTEM and the administrators have it all; any signed-in user may wait on
// it and release it, so that a run as the user and one as SYSTEM share it.
const wchar_t QUEUE_LOCK_ACCESS[] = L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x00100001;;;AU)";

HANDLE lock_handle = nullptr;
bool lock_held = false;

HANDLE open_lock()
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, nullptr, FALSE};
    if (ConvertStringSecurityDescriptorToSecurityDescriptorW(QUEUE_LOCK_ACCESS, SDDL_REVISION_1,
                                                             &descriptor, nullptr))
        attributes.lpSecurityDescriptor = descriptor;
    HANDLE handle = CreateMutexW(&attributes, FALSE, QUEUE_LOCK_NAME);
    if (handle == nullptr && GetLastError() == ERROR_ACCESS_DENIED)
        // Waiting for it, and releasing it once held.
        handle = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, QUEUE_LOCK_NAME);
    if (descriptor != nullptr)
        LocalFree(descriptor);
    return handle;
}

}  // namespace

bool hold_queue_lock()
{
    if (lock_held)
        return true;
    if (lock_handle == nullptr)
        lock_handle = open_lock();
    if (lock_handle == nullptr)
        return true;
    DWORD waited = WaitForSingleObject(lock_handle, QUEUE_LOCK_WAIT_MS);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED)
        return false;
    lock_held = true;
    return true;
}

void release_queue_lock()
{
    if (!lock_held)
        return;
    ReleaseMutex(lock_handle);
    lock_held = false;
}
