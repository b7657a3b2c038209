// The queues' lock as the system keeps it: who may open it.
#include "app/run_lock.h"

#include <aclapi.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/wine_only.h"

namespace {

bool is_sid(PSID sid, WELL_KNOWN_SID_TYPE type)
{
    BYTE known[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof known;
    return CreateWellKnownSid(type, nullptr, known, &size) && EqualSid(sid, known);
}

}  // namespace

// Read back from the mutex a run holds. Wine keeps the descriptor a mutex is
// made with but checks no access against it: that a user without
// administrator rights is refused is Windows's part, and this test reads the
// descriptor Windows would enforce.
TEST(RunLock, OwnedByTheAdministratorsAndOpenOnlyToThemAndSystem)
{
    ASSERT_TRUE(hold_queue_lock()) << queue_lock_refusal();
    HANDLE lock = OpenMutexW(READ_CONTROL, FALSE, QUEUE_LOCK_NAME);
    ASSERT_NE(lock, nullptr);
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetSecurityInfo(lock, SE_KERNEL_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                              nullptr, &dacl, nullptr, &descriptor),
              (DWORD)ERROR_SUCCESS);
    CloseHandle(lock);
    release_queue_lock();

    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(is_sid(owner, WinBuiltinAdministratorsSid));
    // A null DACL would let everyone in.
    ASSERT_NE(dacl, nullptr);
    std::string trustees;
    for (DWORD i = 0; i < dacl->AceCount; i++) {
        ACCESS_ALLOWED_ACE *ace = nullptr;
        ASSERT_TRUE(GetAce(dacl, i, (void **)&ace));
        ASSERT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        PSID trustee = &ace->SidStart;
        // Windows maps GENERIC_ALL to the mutex's own rights when it makes
        // the mutex; Wine keeps it as given.
        EXPECT_TRUE(ace->Mask == MUTEX_ALL_ACCESS || wine_only(ace->Mask == GENERIC_ALL))
            << ace->Mask;
        if (is_sid(trustee, WinLocalSystemSid))
            trustees += "SY ";
        else if (is_sid(trustee, WinBuiltinAdministratorsSid))
            trustees += "BA ";
        else
            trustees += "other ";
    }
    LocalFree(descriptor);
    // No ace for authenticated users, everyone, the users' group or whoever
    // signs in.
    EXPECT_EQ(trustees, "SY BA ");
}
