// The driver against the bare dialog program, whose behaviour is known:
// proves the driver's clicks, typing, focus moves, box answers and exit
// codes before any scenario relies on them.
#include "bench/startup/bare_dialog_ids.h"
#include "tests/e2e/workstation_test.h"

namespace {

// Runs the bare dialog as a program of its own in each test, works its controls through the driver
// and reads them back. A test starts with start_bare, which returns the dialog's window, and then
// acts through the fixture's shared user. The step macros say what an action leads to: USER_DOES
// leaves the dialog up, USER_MEETS_BOX raises a box that EXPECT_BOX answers, and USER_CLOSES ends
// the program, so that its exit code can be checked.
class DriverSelfTest : public WorkstationTest {
protected:
    HWND start_bare()
    {
        START_PROGRAM(windows_path(BARE_DIALOG_EXE), "", scratch->path(), {});
        return WAIT_WINDOW("Bare Dialog");
    }
};

TEST_F(DriverSelfTest, ReadsControlsAndEndsWithTheDialogsCode)
{
    HWND dialog = start_bare();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(control_text(dialog, BARE_NOTE), "Nothing is done here");
    EXPECT_TRUE(control_enabled(dialog, BARE_CLOSE));
    EXPECT_FALSE(control_checked(dialog, BARE_CHECK));
    USER_DOES(click_control(&user, dialog, BARE_CHECK));
    EXPECT_TRUE(control_checked(dialog, BARE_CHECK));
    USER_CLOSES(click_control(&user, dialog, BARE_CLOSE));
    EXPECT_EXIT_CODE(0u);
}

TEST_F(DriverSelfTest, TypedTextArrivesWhenTheFocusMovesOn)
{
    HWND dialog = start_bare();
    ASSERT_NE(dialog, nullptr);
    USER_DOES(type_into_combo(&user, dialog, BARE_LIST, "SRV1"));
    // Typing alone adds nothing to the list; the entry appears once the focus leaves the combo
    // box.
    EXPECT_TRUE(combo_entries(dialog, BARE_LIST).empty());
    USER_DOES(move_focus_on(&user, dialog));
    EXPECT_EQ(combo_entries(dialog, BARE_LIST), std::vector<std::string>{"SRV1"});
    USER_DOES(type_into_combo(&user, dialog, BARE_LIST, "SRV2"));
    // The click takes the focus too, so SRV2 is added without move_focus_on.
    USER_DOES(click_control(&user, dialog, BARE_CHECK));
    EXPECT_EQ(combo_entries(dialog, BARE_LIST), (std::vector<std::string>{"SRV1", "SRV2"}));
    USER_DOES(pick_combo_entry(&user, dialog, BARE_LIST, 0, true));
    EXPECT_EQ(combo_selection(dialog, BARE_LIST), "SRV1");
    USER_CLOSES(click_control(&user, dialog, BARE_CLOSE));
    EXPECT_EXIT_CODE(0u);
}

TEST_F(DriverSelfTest, AnswersBoxesAndSeesWhatTheyLeadTo)
{
    HWND dialog = start_bare();
    ASSERT_NE(dialog, nullptr);
    USER_MEETS_BOX(click_control(&user, dialog, BARE_ASK));
    EXPECT_BOX("Bare Dialog question", "Close the bare dialog?", IDNO);
    // No must leave the program running, or the second question could not be asked.
    EXPECT_TRUE(program_running(run));
    USER_MEETS_BOX(click_control(&user, dialog, BARE_ASK));
    EXPECT_BOX("Bare Dialog question", "Close the bare dialog?", IDYES);
    // Yes ends with 7 where the close button gives 0, so the code tells the two ways out apart.
    EXPECT_EXIT_CODE(7u);
}

}  // namespace
