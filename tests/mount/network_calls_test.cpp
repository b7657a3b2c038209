// The network provider's calls of zynmount, not replaced: mpr.dll is loaded
// at the first of them, and each answers what the library itself answers.
#include "mount/network_calls.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// GetModuleHandleA finds a library only if it is loaded already and doesn't load it, so this may
// be called only after a network call has brought mpr.dll in.
template <typename Call> Call library_call(const char *name)
{
    HMODULE library = GetModuleHandleA("mpr.dll");
    return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

TEST(NetworkCalls, LoadTheLibraryAtTheFirstCallAndPassItsAnswersOn)
{
    // Holds only while nothing else in this process has loaded the library; another test doing so
    // earlier would make the check after the first call meaningless.
    ASSERT_EQ(GetModuleHandleA("mpr.dll"), nullptr);
    HANDLE enumeration = nullptr;
    DWORD opened =
        network_open_enum(RESOURCE_CONNECTED, RESOURCETYPE_DISK, 0, nullptr, &enumeration);
    ASSERT_NE(GetModuleHandleA("mpr.dll"), nullptr);

    HANDLE direct = nullptr;
    EXPECT_EQ(opened, library_call<decltype(&WNetOpenEnumA)>("WNetOpenEnumA")(
                          RESOURCE_CONNECTED, RESOURCETYPE_DISK, 0, nullptr, &direct));
    // Only equality is checked, whatever the status is. Both calls must meet the same state, so Q:
    // must not be a connected drive: the first call would remove it and the second would answer
    // differently.
    EXPECT_EQ(
        network_cancel_connection2("Q:", 0, FALSE),
        library_call<decltype(&WNetCancelConnection2A)>("WNetCancelConnection2A")("Q:", 0, FALSE));
    DWORD error = 0;
    char text[256] = "";
    char provider[256] = "";
    EXPECT_EQ(network_get_last_error(&error, text, sizeof text, provider, sizeof provider),
              library_call<decltype(&WNetGetLastErrorA)>("WNetGetLastErrorA")(
                  &error, text, sizeof text, provider, sizeof provider));
    // Handles exist only if opening succeeded. Each is closed once, one through the wrapper and
    // one through the library.
    if (opened == NO_ERROR) {
        EXPECT_EQ(network_close_enum(enumeration), (DWORD)NO_ERROR);
        library_call<decltype(&WNetCloseEnum)>("WNetCloseEnum")(direct);
    }
}

}  // namespace
