// A mount failure in a batch job: this program runs with ENVIRONMENT=BATCH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/system_calls.h"
#include "store/queue_list_location.h"
#include "tests/support/scripted_user.h"

namespace {

// The location fails, yet path still receives the bare name queue.lst and reason receives the
// mount error. The same error must reach standard output, and no box may appear.
TEST(LocateQueueListInBatch, MountFailureGoesToStandardOutputOnly)
{
    ASSERT_STREQ(getenv("ENVIRONMENT"), "BATCH");
    scripted_user_install();
    // The trailing backslash is absent from the expected remote name, where srv1 and this
    // directory are joined.
    _putenv("PROJ_FILE=e:\\projects\\");
    _putenv("PROJ_ADDR=srv1");
    testing::internal::CaptureStdout();
    char path[QUEUE_LIST_PATH_SIZE];
    char reason[QUEUE_LIST_LOCATION_REASON_SIZE];
    EXPECT_EQ(locate_queue_list(path, sizeof path, reason, sizeof reason), QUEUE_LIST_NOT_LOCATED);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_STREQ(path, "queue.lst");
    EXPECT_NE(std::string(reason).find("Error Mounting RemoteName=\\\\srv1\\e:\\projects"),
              std::string::npos)
        << reason;
    EXPECT_TRUE(scripted_user_boxes().empty());
    // Searching backwards from position 0 can match only at the start, so this tests how the
    // output begins.
    EXPECT_EQ(out.rfind("\nMount failure: ", 0), 0u) << out;
    EXPECT_NE(out.find("Error Mounting RemoteName=\\\\srv1\\e:\\projects"), std::string::npos)
        << out;
    EXPECT_EQ(out.substr(out.size() - 2), "\n\n");
    restore_system_calls();
}

}  // namespace
