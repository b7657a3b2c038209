// A workstation without jobvex.dll: nothing crashes, the user is told once,
// and every query and creation reports failure.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "batch/creation_pass.h"
#include "batch/jobvex_binding.h"
#include "batch/machine_scan.h"
#include "batch/queue_discovery.h"
#include "batch/queue_key.h"
#include "batch/queue_operations.h"
#include "common/product_flags.h"
#include "common/system_calls.h"
#include "store/config_state.h"
#include "tests/support/remote_registry_double.h"
#include "tests/support/scratch_registry.h"
#include "tests/support/scripted_user.h"

namespace {

// Runs discovery, creation, deletion and a whole creation pass while jobvex.dll cannot be found,
// and checks that each fails quietly after a single message box. The fixture resets the jobvex
// binding, scripts the message boxes and installs a registry double without machines, then undoes
// this in TearDown with the scratch registry last.
class JobvexMissing : public ScratchRegistryTest {
protected:
    void SetUp() override
    {
        ScratchRegistryTest::SetUp();
        restore_jobvex_calls();
        scripted_user_install();
        remote_registry_install({});
    }
    void TearDown() override
    {
        restore_jobvex_calls();
        restore_system_calls();
        ScratchRegistryTest::TearDown();
    }
};

// System messages end in a line break, which is trimmed along with trailing spaces so that the
// text can be found inside a longer message. If FormatMessageA fails, length is 0 and the result
// is empty.
std::string system_text(DWORD error)
{
    char text[512] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, text, sizeof text, nullptr);
    while (length > 0 &&
           (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' '))
        text[--length] = '\0';
    return text;
}

}  // namespace

TEST_F(JobvexMissing, OneMessageAndEveryCallFails)
{
    // The test means nothing if the library is already in the process, so it stops here in that
    // case.
    ASSERT_EQ(GetModuleHandleA("jobvex.dll"), nullptr);
    scan_machine_queues();
    char node[NODE_NAME_SIZE] = "untouched";
    EXPECT_EQ(queue_info("ZYreport", node, sizeof node), 0);
    EXPECT_STREQ(node, "untouched");
    EXPECT_EQ(create_pipe_queue("ZYplot", 16, "FAR"), 1);
    EXPECT_EQ(create_batch_queue("ZYhline", 16, "cmd=c:\\cmd.exe"), 1);
    EXPECT_NE(delete_queue("ZYhline"), 0);

    // Shell gets its product key and its flag, so the pass below has a product to work on and the
    // absent queue key is a real result.
    create_key(product_entry(PRODUCT_SHELL)->product_key);
    int32_t one = 1;
    product_flag(FLAG_WRITE, PRODUCT_SHELL, &one);
    transfer_queue_config(CONFIG_STORE, PRODUCT_ALL, nullptr, nullptr);
    create_queues();
    EXPECT_FALSE(key_exists(std::string(QUEUE_KEY_PREFIX) + "ZYplot_model"));

    // Asserted and not just expected, because element 0 is read next.
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    const ShownBox &box = scripted_user_boxes()[0];
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.flags, (UINT)(MB_OK | MB_ICONERROR));
    EXPECT_NE(box.text.find("batch service client library jobvex.dll could not be loaded"),
              std::string::npos)
        << box.text;
    EXPECT_NE(box.text.find(system_text(ERROR_MOD_NOT_FOUND)), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("Queues can be neither read nor created."), std::string::npos);
    // A library that is missing must not be recorded as a denied creation.
    EXPECT_EQ(pipe_denied_latch, 0);
    EXPECT_EQ(batch_denied_latch, 0);
}
