// Unmounting outside a batch job: this program runs with ENVIRONMENT set to
// "batch" in lower case, which is not a batch job.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "mount/mount_state.h"
#include "mount/zynmount.h"
#include "tests/mount/mount_fixture.h"

namespace {

class UnmountAll : public MountTest {
protected:
    // G: connected to \\srv1\PROJ by the mount, and recorded.
    static void mount_g()
    {
        share("srv1", "PROJ", "E:\\projects");
        network_accept("\\\\srv1\\PROJ", 0);
        // A failure here leaves only this helper, and the calling test goes on, so one failed
        // mount may bring further failures after it.
        ASSERT_EQ(mount("srv1", "e:\\projects\\area1\\").local_path, "G:\\area1\\");
    }
};

TEST_F(UnmountAll, LowerCaseBatchIsNotABatchJob)
{
    // Guards the surroundings of the test: started with another value, the checks below would
    // prove nothing.
    ASSERT_STREQ(getenv("ENVIRONMENT"), "batch");
    ZYNMOUNT_unmount_all();
    EXPECT_TRUE(network.closed_descriptors.empty());
    EXPECT_TRUE(network.cancels.empty());
    EXPECT_TRUE(network.boxes.empty());
}

TEST_F(UnmountAll, DisconnectsWhatTheMountConnected)
{
    mount_g();
    ZYNMOUNT_unmount_all();
    // Must stop the test when the count is wrong, since the next lines read the first element.
    ASSERT_EQ(network.cancels.size(), 1u);
    EXPECT_EQ(network.cancels[0].name, "G:");
    EXPECT_EQ(network.cancels[0].flags, 0u);
    EXPECT_EQ(network.cancels[0].force, FALSE);
    EXPECT_EQ(entries_in_use(), 0);
    EXPECT_STREQ(mounted_drives[0].local_name, "");
    EXPECT_STREQ(mounted_drives[0].remote_name, "");
    EXPECT_TRUE(network.connections.empty());
    EXPECT_TRUE(network.sleeps.empty());

    // The entry was released by the first call, so the second finds nothing to disconnect and the
    // count stays at 1.
    ZYNMOUNT_unmount_all();
    EXPECT_EQ(network.cancels.size(), 1u);
}

TEST_F(UnmountAll, RetriesOnceAfterThreeSeconds)
{
    mount_g();
    // The first attempt gets 2401 and the second 0, which gives two calls with a single wait of
    // 3000 milliseconds between them and no message.
    network.cancel_answers["G:"] = {2401, 0};
    ZYNMOUNT_unmount_all();
    EXPECT_EQ(network.cancels.size(), 2u);
    EXPECT_EQ(network.sleeps, std::vector<DWORD>{3000});
    EXPECT_EQ(entries_in_use(), 0);
    EXPECT_TRUE(network.boxes.empty());
}

TEST_F(UnmountAll, FailureIsShownAndTheEntryTriedAgainLater)
{
    mount_g();
    // Both attempts of this round fail, so the user sees one box and the entry stays in use.
    // Freeing it here would lose the drive for good.
    network.cancel_answers["G:"] = {2401, 2401};
    ZYNMOUNT_unmount_all();
    ASSERT_EQ(network.boxes.size(), 1u);
    const MountBox &box = network.boxes[0];
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.caption, "WNetCancelConnection2 (Win32)");
    EXPECT_EQ(box.flags, (UINT)(MB_OK | MB_ICONERROR));
    EXPECT_EQ(box.text, "2401 - " + system_text(2401) +
                            " Error Unmounting LocalName=G: RemoteName=\\\\srv1\\PROJ");
    EXPECT_EQ(entries_in_use(), 1);

    // The prepared answers are used up by now, so this attempt succeeds at once: three calls in
    // total and still one box.
    ZYNMOUNT_unmount_all();
    EXPECT_EQ(network.cancels.size(), 3u);
    EXPECT_EQ(entries_in_use(), 0);
    EXPECT_EQ(network.boxes.size(), 1u);
}

TEST_F(UnmountAll, ExtendedErrorGivesTheProvidersText)
{
    mount_g();
    // Status 1208 stands for an extended error. Its text comes from the provider and takes the
    // place of the number and the system's own message.
    network.cancel_answers["G:"] = {1208, 1208};
    network.last_extended = {1208, "handle busy", "Acme Network"};
    ZYNMOUNT_unmount_all();
    ASSERT_EQ(network.boxes.size(), 1u);
    EXPECT_EQ(network.boxes[0].text,
              "Acme Network: handle busy Error Unmounting LocalName=G: RemoteName=\\\\srv1\\PROJ");
}

TEST_F(UnmountAll, FirstFailingEntryDoesNotStopTheSecond)
{
    mount_g();
    network_accept("\\\\ux1\\usr2", 0);
    ASSERT_EQ(mount("ux1", "/usr2/proj1/").local_path, "H:\\proj1\\");
    // Two failures for G: cost one wait, and H: then goes at the first attempt without another.
    // The first entry stays in use and only the second is released.
    network.cancel_answers["G:"] = {5, 5};
    ZYNMOUNT_unmount_all();
    EXPECT_EQ(network.sleeps, std::vector<DWORD>{3000});
    EXPECT_EQ(network.boxes.size(), 1u);
    EXPECT_TRUE(mounted_drives[0].in_use);
    EXPECT_FALSE(mounted_drives[1].in_use);
    ASSERT_EQ(network.connections.size(), 1u);
    EXPECT_EQ(network.connections[0].local_name, "G:");
}

TEST_F(UnmountAll, ReusedDriveIsNeverTouched)
{
    share("srv1", "PROJ", "E:\\projects");
    // The connection exists before the mount, which uses its letter but doesn't own it. Unmounting
    // must leave it alone, because something else may depend on it.
    network.connections = {{"H:", "\\\\srv1\\PROJ"}};
    ASSERT_EQ(mount("srv1", "e:\\projects\\area1\\").local_path, "H:\\area1\\");
    ZYNMOUNT_unmount_all();
    EXPECT_TRUE(network.cancels.empty());
    EXPECT_EQ(network.connections.size(), 1u);
}

}  // namespace
