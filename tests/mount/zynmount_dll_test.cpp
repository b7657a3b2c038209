// zynmount.dll bound at load time through its import library, as
// trellis.exe binds it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "mount/zynmount.h"

namespace {

TEST(ZynmountDll, IsLoadedAtStartAndAnswersThroughItsExports)
{
    HMODULE library = GetModuleHandleA("zynmount.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ((void *)GetProcAddress(library, "ZYNMOUNT_filesystem_mount"),
              (void *)&ZYNMOUNT_filesystem_mount);

    char local_path[1024] = "";
    const char *message = nullptr;
    EXPECT_EQ(ZYNMOUNT_filesystem_mount("", "/usr/proj/", local_path, &message), 1);
    EXPECT_STREQ(local_path, "/usr/proj/");
    EXPECT_EQ(message, nullptr);

    // A project on a local disk never needs the network provider's library.
    EXPECT_EQ(GetModuleHandleA("mpr.dll"), nullptr);

    std::string long_path(300, 'p');
    EXPECT_EQ(ZYNMOUNT_filesystem_mount("srv1", long_path.c_str(), local_path, &message), 0);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message, "Error Mounting: the path is longer than 259 characters");

    ZYNMOUNT_unmount_all();
}

}  // namespace
