// Taking the queues' lock when something is already under its name: another
// run holding it, one that ended holding it, or an object that is not
// trellis's lock.
#include <windows.h>

#include <sddl.h>

#include <gtest/gtest.h>

#include <string>

#include "app/run_lock.h"
#include "tests/support/last_error.h"
#include "tests/support/named_mutex.h"
#include "tests/support/system_text.h"

namespace {

const char REFUSED[] = "the queues' lock Global\\trellis-queues cannot be had";

// This process's user, in SDDL: on Windows an owner anyone may give what
// they make, and not the administrators.
std::wstring user_sid()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return L"";
    BYTE buffer[SECURITY_MAX_SID_SIZE + sizeof(TOKEN_USER)];
    DWORD size = 0;
    std::wstring text;
    wchar_t *sid = nullptr;
    if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer)->User.Sid, &sid)) {
        text = sid;
        LocalFree(sid);
    }
    CloseHandle(token);
    return text;
}

// Another run: takes the lock, says so, keeps it for hold_ms, then releases
// it, or ends holding it when hold_ms is 0.
struct OtherRun {
    HANDLE lock;
    HANDLE taken;
    DWORD hold_ms;
};

DWORD WINAPI other_run(void *parameter)
{
    OtherRun *run = static_cast<OtherRun *>(parameter);
    WaitForSingleObject(run->lock, INFINITE);
    SetEvent(run->taken);
    if (run->hold_ms == 0)
        return 0;
    Sleep(run->hold_ms);
    ReleaseMutex(run->lock);
    return 0;
}

// Starts another run holding the lock as trellis makes it; answers its
// thread once it holds it.
HANDLE start_other_run(OtherRun *run, DWORD hold_ms)
{
    run->lock = mutex_with_security(QUEUE_LOCK_NAME, QUEUE_LOCK_SECURITY);
    run->taken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    run->hold_ms = hold_ms;
    if (run->lock == nullptr || run->taken == nullptr)
        return nullptr;
    HANDLE thread = CreateThread(nullptr, 0, other_run, run, 0, nullptr);
    if (thread != nullptr)
        WaitForSingleObject(run->taken, INFINITE);
    return thread;
}

void end_other_run(OtherRun *run, HANDLE thread)
{
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(run->taken);
    CloseHandle(run->lock);
}

}  // namespace

// A run that holds the lock for a moment is waited for, not refused.
TEST(RunLockWait, ALockHeldByAnotherRunIsWaitedFor)
{
    OtherRun run = {};
    HANDLE thread = start_other_run(&run, 500);
    ASSERT_NE(thread, nullptr);
    DWORD start = GetTickCount();
    poison_last_error();
    EXPECT_TRUE(hold_queue_lock()) << queue_lock_refusal();
    EXPECT_GE(GetTickCount() - start, 300u) << "taken only once the other run let it go";
    release_queue_lock();
    end_other_run(&run, thread);
}

// A run that ended (killed, or gone down) while it held the lock left it
// abandoned: the next run takes it.
TEST(RunLockWait, ALockLeftByARunThatEndedIsTaken)
{
    OtherRun run = {};
    HANDLE thread = start_other_run(&run, 0);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    poison_last_error();
    EXPECT_TRUE(hold_queue_lock()) << queue_lock_refusal();
    EXPECT_STREQ(queue_lock_refusal(), "");
    release_queue_lock();
    end_other_run(&run, thread);
}

// An object of another kind under the name, or a mutex that a user without
// administrator rights made (owned by that user), is never taken for the
// lock: the run is refused at once, with why.
TEST(RunLockWait, ANameTakenByAnotherObjectIsRefusedWithWhy)
{
    std::wstring user = user_sid();
    ASSERT_FALSE(user.empty());
    const struct {
        const char *what;
        bool event;
        std::string refusal;
    } cases[] = {
        {"an event", true,
         std::string(REFUSED) + " (status 6: " + system_text(ERROR_INVALID_HANDLE) +
             "): its name is taken by an object that is not a mutex"},
        {"a mutex a user made", false,
         std::string(REFUSED) +
             ": the mutex of that name is not trellis's (the administrators do not own it)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        HANDLE squatter = c.event ? CreateEventW(nullptr, TRUE, FALSE, QUEUE_LOCK_NAME)
                                  : mutex_with_security(QUEUE_LOCK_NAME,
                                                        (L"O:" + user + L"D:(A;;GA;;;WD)").c_str());
        ASSERT_NE(squatter, nullptr) << GetLastError();
        DWORD start = GetTickCount();
        poison_last_error();
        EXPECT_FALSE(hold_queue_lock());
        EXPECT_LT(GetTickCount() - start, 5000u) << "refused without waiting";
        EXPECT_EQ(std::string(queue_lock_refusal()), c.refusal);
        CloseHandle(squatter);
    }
}
