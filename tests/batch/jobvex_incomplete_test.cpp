// A jobvex.dll that lacks ordinals is not used: the user is told which
// ordinal is missing, once, and every call fails.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "batch/jobvex_binding.h"
#include "batch/queue_discovery.h"
#include "batch/queue_operations.h"
#include "common/system_calls.h"
#include "tests/support/remote_registry_double.h"
#include "tests/support/scripted_user.h"

TEST(JobvexIncomplete, LibraryWithoutEveryOrdinalIsNotUsed)
{
    restore_jobvex_calls();
    scripted_user_install();
    remote_registry_install({});

    char node[NODE_NAME_SIZE] = "untouched";
    EXPECT_EQ(queue_info("ZYreport", node, sizeof node), 0);
    // Ordinal 4 is there, but the library as a whole is refused.
    EXPECT_EQ(create_batch_queue("ZYhline", 16, "cmd=c:\\cmd.exe"), 1);
    EXPECT_EQ(GetModuleHandleA("jobvex.dll"), nullptr);  // released again

    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    const std::string &text = scripted_user_boxes()[0].text;
    EXPECT_NE(text.find("jobvex.dll could not be loaded"), std::string::npos) << text;
    EXPECT_NE(text.find("ordinal 22"), std::string::npos) << text;
    EXPECT_NE(text.find("Queues can be neither read nor created."), std::string::npos);

    restore_jobvex_calls();
    restore_system_calls();
}
