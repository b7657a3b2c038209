#include "app/run_lock.h"

#include <aclapi.h>
#include <sddl.h>

#include <cstdio>

#include "app/deferred_boxes.h"
#include "common/error_text.h"
#include "common/text_copy.h"

namespace {

const char LOCK_TEXT_NAME[] = "Global\\trellis-queues";
const char BUSY_TEXT[] = "another trellis is working on the queues";

HANDLE lock_handle = nullptr;
bool lock_held = false;
char refusal[512] = "";

// "the queues' lock ... cannot be had (status 6: ...)", with what it means
// for the run after it.
void refuse(DWORD error, const char *meaning)
{
    char status[400];
    status_text((LONG)error, status, sizeof status);
    snprintf(refusal, sizeof refusal, "the queues' lock %s cannot be had (%s)%s", LOCK_TEXT_NAME,
             status, meaning);
}

// 1 when the mutex is owned by the administrators, as trellis makes it; 0
// with the refusal written when it is not or cannot be told.
int owned_by_administrators(HANDLE mutex)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD error = GetSecurityInfo(mutex, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                  nullptr, nullptr, nullptr, &descriptor);
    if (error != ERROR_SUCCESS) {
        refuse(error, ": its owner cannot be read");
        return 0;
    }
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    int owned = owner != nullptr &&
                CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) &&
                EqualSid(owner, administrators);
    LocalFree(descriptor);
    if (!owned)
        snprintf(refusal, sizeof refusal,
                 "the queues' lock %s cannot be had: the mutex of that name is not trellis's "
                 "(the administrators do not own it)",
                 LOCK_TEXT_NAME);
    return owned;
}

// The lock's mutex, made with its security when it is not there yet; null
// with the refusal written when it cannot be had.
HANDLE open_lock()
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(QUEUE_LOCK_SECURITY, SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
        refuse(GetLastError(), ": its security cannot be made");
        return nullptr;
    }
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, descriptor, FALSE};
    HANDLE handle = CreateMutexW(&attributes, FALSE, QUEUE_LOCK_NAME);
    DWORD error = GetLastError();
    LocalFree(descriptor);
    if (handle == nullptr) {
        if (error == ERROR_INVALID_HANDLE)
            refuse(error, ": its name is taken by an object that is not a mutex");
        else if (error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_OWNER)
            refuse(error, ": only SYSTEM and administrators may take it");
        else
            refuse(error, "");
        return nullptr;
    }
    // A mutex that was there already may be anyone's.
    if (error == ERROR_ALREADY_EXISTS && !owned_by_administrators(handle)) {
        CloseHandle(handle);
        return nullptr;
    }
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
        return false;
    DWORD waited = WaitForSingleObject(lock_handle, QUEUE_LOCK_WAIT_MS);
    if (waited == WAIT_TIMEOUT) {
        copy_text(refusal, sizeof refusal, BUSY_TEXT);
        return false;
    }
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        refuse(GetLastError(), "");
        return false;
    }
    lock_held = true;
    defer_boxes();
    return true;
}

const char *queue_lock_refusal()
{
    return refusal;
}

void release_queue_lock()
{
    if (!lock_held)
        return;
    ReleaseMutex(lock_handle);
    lock_held = false;
    show_deferred_boxes();
}
