// The dialog's run on a workstation without jobvex.dll: this program runs
// from a directory of its own, where no copy of the stand-in lies, so the
// start-up scan finds the library unusable.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "app/run_flow.h"
#include "batch/jobvex_binding.h"
#include "common/resource_ids.h"
#include "dialog/main_dialog.h"
#include "tests/support/scripted_user.h"
#include "tests/support/workstation_fixture.h"

namespace {

class RunFlowJobvexMissing : public DialogWorkstationTest {
protected:
    void SetUp() override
    {
        DialogWorkstationTest::SetUp();
        restore_jobvex_calls();
    }
    void TearDown() override
    {
        restore_jobvex_calls();
        DialogWorkstationTest::TearDown();
    }
};

}  // namespace

// The start-up scan of an installed product binds the library and finds it
// missing; the user then picks, through "Enable all for configuration", a
// product that is not installed, so the pass makes no call at all. The run
// still could not use the batch service, and its exit code says so.
TEST_F(RunFlowJobvexMissing, PassThatMadeNoCallEndsWithThree)
{
    ASSERT_EQ(GetModuleHandleA(JOBVEX_LIBRARY), nullptr);
    install(PRODUCT_EQP);
    project.write_file("queue.lst", "[ZY_Eqp Queues]\r\nnode=\r\n");
    scripted_user_answer(IDNO);  // keep queue.lst

    INT_PTR exit_code =
        run_with_steps({[](HWND dialog) {
                           click(dialog, IDC_ENABLE_ALL);
                           click(dialog, IDC_PRODUCT_DATA);
                           click(dialog, IDC_OK_BUTTON);
                       }},
                       [] { return (INT_PTR)run_trellis(GetModuleHandleA(nullptr), ""); });

    EXPECT_EQ(exit_code, 3);
    EXPECT_TRUE(jobvex_unusable());
    int errors = 0;
    for (const ShownBox &box : scripted_user_boxes())
        errors += box.caption == "ERROR" ? 1 : 0;
    EXPECT_EQ(errors, 1);
}
