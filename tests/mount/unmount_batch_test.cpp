// Unmounting in a batch job: this program runs with ENVIRONMENT=BATCH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "mount/zynmount.h"
#include "tests/mount/mount_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class UnmountInBatch : public MountTest {};

// The descriptors 0 to 40 in ascending order, 41 in all. The comparison is exact, so a different
// order or a number closed twice would fail.
std::vector<int> all_descriptors()
{
    std::vector<int> descriptors;
    for (int d = 0; d <= 40; d++)
        descriptors.push_back(d);
    return descriptors;
}

// Closing the descriptors doesn't depend on there being a mounted drive; this job has none.
TEST_F(UnmountInBatch, ClosesTheDescriptorsEvenWithNothingToDisconnect)
{
    ASSERT_STREQ(getenv("ENVIRONMENT"), "BATCH");
    ZYNMOUNT_unmount_all();
    EXPECT_EQ(network.closed_descriptors, all_descriptors());
    EXPECT_TRUE(network.cancels.empty());
}

TEST_F(UnmountInBatch, FailureGoesToTheJobsLogNotToABox)
{
    share("srv1", "PROJ", "E:\\projects");
    network_accept("\\\\srv1\\PROJ", 0);
    ASSERT_EQ(mount("srv1", "e:\\projects\\area1\\").result, 1);
    // Two failures, because a single one would be made good by the retry and leave nothing to
    // report.
    network.cancel_answers["G:"] = {2401, 2401};

    // The batch service hands the job a log file as its standard output.
    TempDir dir;
    std::string log = dir.path() + "job.log";
    HANDLE file = CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    // Swaps the process's standard output handle, not the C runtime's stream, so the message is
    // caught only if it is written to that handle.
    SetStdHandle(STD_OUTPUT_HANDLE, file);
    ZYNMOUNT_unmount_all();
    // Restored before the file is closed, so that the process never has a closed handle as its
    // output.
    SetStdHandle(STD_OUTPUT_HANDLE, saved);
    CloseHandle(file);

    EXPECT_TRUE(network.boxes.empty());
    EXPECT_EQ(network.closed_descriptors, all_descriptors());
    std::string text =
        "2401 - " + system_text(2401) + " Error Unmounting LocalName=G: RemoteName=\\\\srv1\\PROJ";
    std::string crlf;
    // Builds the expected bytes with a carriage return before every line feed. The log is compared
    // byte for byte, so the final blank line counts too.
    for (char c : "\nDismount failure: " + text + "\n\n") {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(read_file_bytes(log), crlf);
}

}  // namespace
