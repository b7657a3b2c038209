// trellis.exe from start to end, as an administrator meets it: each scenario
// builds a fresh workstation (the suite's registry keys, product programs,
// a project directory, trellis.exe with the libraries chosen for it), starts
// the program as its own process, works its windows and then looks at what
// the workstation holds: the batch service's queues, the bytes of queue.lst,
// the texts shown and the exit code.
#include <cstdio>
#include <ctime>

#include "common/resource_ids.h"
#include "tests/e2e/workstation_test.h"
#include "tests/support/system_text.h"

namespace {

// Shown when OK is pressed before a product has been chosen. IDOK goes on to the save question,
// while IDCANCEL returns to the dialog.
const char NOTHING_SELECTED[] =
    "No Products Selected for queue creation.\nExit Queue configuration Utility?";
// The spaces before the line breaks belong to the expected text, so tidying them would change what
// the tests look for.
const char ACCESS_ERROR[] =
    "KELVORA access error. \nYou do not have privileges to manage "
    "queues. \nQueues cannot be Created";
// The leading space on the second line and the two spaces at the end are part of the expected text
// as well.
const char SERVICE_MISSING[] =
    "NQS is not Installed in this workstation. \n Note that batch "
    "services WILL NOT be available.\n\nPlease see Administrator for "
    "assistance.  ";
// Turns an age in days into an InstallDate: 30 days are 2592000 seconds before now.
const DWORD SECONDS_PER_DAY = 86400;

// The key whose InstallDate tells the program how old the installation is. Only the scenario with
// the missing batch service writes it here.
const char SHELL_KEY[] = "SOFTWARE\\Quorvantis\\ZY_SHELL\\06.00";

// The queue.lst that the typical run writes: ZY_Clash on SRV1, and with it
// the ZYreport slots of ZY_Projec and ZY_Report, which share that queue.
const char TYPICAL_QUEUE_LIST[] =
    "[ZY_Clash Queues]\r\nnode=SRV1\r\n"
    "\r\n[ZY_Data Queues]\r\nnode=\r\n"
    "\r\n[ZY_Design Queues]\r\nnode=\r\n"
    "\r\n[ZY_Draw Queues]\r\nnode=\r\n"
    "\r\n[ZY_Eqp Queues]\r\nnode=\r\n"
    "\r\n[ZY_Iso Queues]\r\nnode=\r\n"
    "\r\n[ZY_2D Queues]\r\nnode=\r\n"
    "\r\n[ZY_Model Queues]\r\nnode=\r\n"
    "\r\n[ZY_Projec Queues]\r\nnode=\r\nZYreport=SRV1\r\n"
    "\r\n[ZY_Report Queues]\r\nnode=SRV1\r\n"
    "\r\n[ZY_Review Queues]\r\nnode=\r\n"
    "\r\n[ZY_Shell Queues]\r\nnode=\r\n";

// Each scenario installs products and sets up files or registry values first, then starts
// trellis.exe, because the program's start-up already depends on them. The same user, run and
// windows_seen serve every start, so a test that starts the program more than once must detach the
// user and end the program between rounds.
class TrellisScenario : public ProjectWorkstationTest {
protected:
    // trellis.exe with the libraries chosen, started in its own directory
    // for the project directory of this workstation on this machine.
    void start_trellis(const std::string &arguments = "", int libraries = WITH_BOTH,
                       const std::string &project_address = computer_name())
    {
        // The default address is this computer's own name, worked out anew at each call. Scenarios
        // about an unreachable project pass another node, and the one about the control file
        // passes an empty address.
        start_trellis_for_project(built, arguments, libraries, project, project_address);
    }

    // Callers check the result against nullptr before using it, since every later step needs the
    // window.
    HWND open_main_dialog(const std::string &arguments = "")
    {
        // This way in has both libraries and the local machine fixed. A scenario that expects a
        // message box before the dialog, or other libraries, calls start_trellis itself and waits
        // for the window afterwards.
        start_trellis(arguments);
        return WAIT_WINDOW(MAIN_CAPTION);
    }

    // ZY_Clash clicked, "Remote Node:" ticked on ALL, SRV1 typed.
    void choose_clash_on_srv1(HWND dialog)
    {
        // The order matters: the node field stays disabled until a product is chosen and "Remote
        // Node:" is ticked. ALL is the queue selected after the click, so SRV1 applies to all
        // three queues of ZY_Clash.
        USER_DOES(click_control(&user, dialog, IDC_PRODUCT_CLASH));
        USER_DOES(click_control(&user, dialog, IDC_REMOTE_NODE));
        USER_DOES(type_into_combo(&user, dialog, IDC_NODE_LIST, "SRV1"));
        // Leaving the field comes before any button is pressed. The typical run checks that SRV1
        // stands in the node list after this step.
        USER_DOES(move_focus_on(&user, dialog));
    }
};

// An empty service is described by an empty string, so a failure prints the queues that were
// found. As a macro it reports the line of the test that uses it.
#define EXPECT_NO_QUEUES() EXPECT_EQ(describe_queues(service_queues()), "")

// Checks the dialog after each step as well as the result, so a failure shows at which step the
// program went another way.
TEST_F(TrellisScenario, TypicalRunCreatesThePipeQueuesAndSavesTheChoice)
{
    // Three products are installed but only ZY_Clash is clicked. The exact list of queues at the
    // end therefore also proves that nothing is created for a product merely because it is
    // installed.
    install(CLASH);
    install(PROJEC);
    install(REPORT);
    HWND dialog = open_main_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(control_text(dialog, IDC_CONFIGURED_GROUP), "Product Being Configured: NONE");
    // With no product chosen there is nothing to list, so the queue field starts disabled.
    EXPECT_FALSE(control_enabled(dialog, IDC_QUEUE_LIST));

    USER_DOES(click_control(&user, dialog, IDC_PRODUCT_CLASH));
    EXPECT_EQ(control_text(dialog, IDC_CONFIGURED_GROUP), "Product Being Configured: ZY_Clash");
    EXPECT_TRUE(control_visible(dialog, IDC_MARK_CLASH));
    // ALL takes entry 0 and the product's queues follow from 1, so ZYclash_server is entry 2.
    // Other scenarios pick queues by these positions.
    EXPECT_EQ(combo_entries(dialog, IDC_QUEUE_LIST),
              (std::vector<std::string>{"ALL", "ZYreport", "ZYclash_server", "ZYclash_checker"}));
    EXPECT_EQ(combo_selection(dialog, IDC_QUEUE_LIST), "ALL");
    EXPECT_FALSE(control_enabled(dialog, IDC_NODE_LIST));

    USER_DOES(click_control(&user, dialog, IDC_REMOTE_NODE));
    EXPECT_TRUE(control_checked(dialog, IDC_REMOTE_NODE));
    EXPECT_TRUE(control_enabled(dialog, IDC_NODE_LIST));
    USER_DOES(type_into_combo(&user, dialog, IDC_NODE_LIST, "SRV1"));
    USER_DOES(move_focus_on(&user, dialog));
    // The node list was not filled from a file here, so its one entry is the name just typed.
    EXPECT_EQ(combo_entries(dialog, IDC_NODE_LIST), std::vector<std::string>{"SRV1"});

    // OK does not end the program at once. The save question has to be answered before the exit
    // code can be awaited.
    USER_MEETS_BOX(click_control(&user, dialog, IDC_OK_BUTTON));
    EXPECT_BOX(MESSAGE_CAPTION, SAVE_QUESTION, IDYES);
    EXPECT_EXIT_CODE(0u);

    // No registry answers for SRV1 here, so the destinations take the
    // queue@node form.
    EXPECT_QUEUES(pipe_queue("ZYclash_checker", "ZYclash_checker@SRV1"),
                  pipe_queue("ZYclash_server", "ZYclash_server@SRV1"),
                  pipe_queue("ZYreport", "ZYreport@SRV1"));
    // Read only after the program has ended, when its writing is over. The comparison covers every
    // byte, including line ends and the sections of products that are not installed.
    EXPECT_EQ(read_file_bytes(queue_list), TYPICAL_QUEUE_LIST);
    // The whole list is compared, so any further window recorded would fail the test too.
    EXPECT_EQ(windows_seen, std::vector<std::string>{"ZYN Create Queues Message"});
}

// Both buttons leave without creating queues, but only Exit offers to save. The exit code tells
// them apart: 1 for Cancel and 2 for Exit.
TEST_F(TrellisScenario, CancelAndExitCreateNothing)
{
    struct Case {
        int button;
        bool asks_to_save;
        DWORD code;
        const char *queue_list_after;
    };
    // After Exit and Yes the file holds the same bytes as after a typical run, although only
    // ZY_Clash is installed here. The shared ZYreport entries are thus written whether or not
    // their products are present.
    const Case cases[] = {
        {IDC_CANCEL_BUTTON, false, 1, "<missing>"},
        {IDC_EXIT_BUTTON, true, 2, TYPICAL_QUEUE_LIST},
    };
    install(CLASH);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button == IDC_CANCEL_BUTTON ? "Cancel" : "Exit");
        // Without this a queue.lst left by an earlier round or start could be mistaken for one
        // written by this case.
        DeleteFileA(queue_list.c_str());
        HWND dialog = open_main_dialog();
        ASSERT_NE(dialog, nullptr);
        choose_clash_on_srv1(dialog);
        if (c.asks_to_save) {
            USER_MEETS_BOX(click_control(&user, dialog, c.button));
            EXPECT_BOX(MESSAGE_CAPTION, SAVE_QUESTION, IDYES);
        } else {
            // Cancel must close the program directly. A save question at this point would be a
            // failure.
            USER_CLOSES(click_control(&user, dialog, c.button));
        }
        EXPECT_EXIT_CODE(c.code);
        EXPECT_NO_QUEUES();
        EXPECT_EQ(read_file_bytes(queue_list), c.queue_list_after);
        // The next round starts a new process with the same user and run, so this one is let go
        // first.
        user_detach(&user);
        end_program(&run);
    }
}

// Goes through the warning twice, once for each answer.
TEST_F(TrellisScenario, OkWithNothingSelectedAsksBeforeLeaving)
{
    install(CLASH);
    HWND dialog = open_main_dialog();
    ASSERT_NE(dialog, nullptr);
    USER_MEETS_BOX(click_control(&user, dialog, IDC_OK_BUTTON));
    EXPECT_BOX(MESSAGE_CAPTION, NOTHING_SELECTED, IDCANCEL);
    // Cancelling the warning must leave the program running and the dialog usable, with ZY_Clash
    // still free to be chosen.
    EXPECT_TRUE(program_running(run));
    EXPECT_TRUE(control_enabled(dialog, IDC_PRODUCT_CLASH));

    USER_MEETS_BOX(click_control(&user, dialog, IDC_OK_BUTTON));
    EXPECT_BOX(MESSAGE_CAPTION, NOTHING_SELECTED, IDOK);
    // Even with nothing selected the save question follows. The run then ends with code 1, the
    // same as after Cancel, and no queue.lst appears because the answer is No.
    EXPECT_BOX(MESSAGE_CAPTION, SAVE_QUESTION, IDNO);
    EXPECT_EXIT_CODE(1u);
    EXPECT_NO_QUEUES();
    EXPECT_EQ(read_file_bytes(queue_list), "<missing>");
}

TEST_F(TrellisScenario, SaveNoCreatesTheQueuesAndKeepsTheFile)
{
    // One section with an empty node, where a save would write twelve sections and SRV1. Any
    // rewriting therefore shows in the byte comparison, and the queues on SRV1 can only come from
    // the dialog.
    const char kept[] = "[ZY_Clash Queues]\r\nnode=\r\n";
    scratch->write_file("project\\queue.lst", kept);
    install(CLASH);
    HWND dialog = open_main_dialog();
    ASSERT_NE(dialog, nullptr);
    choose_clash_on_srv1(dialog);
    USER_MEETS_BOX(click_control(&user, dialog, IDC_OK_BUTTON));
    EXPECT_BOX(MESSAGE_CAPTION, SAVE_QUESTION, IDNO);
    EXPECT_EXIT_CODE(0u);
    EXPECT_QUEUES(pipe_queue("ZYclash_checker", "ZYclash_checker@SRV1"),
                  pipe_queue("ZYclash_server", "ZYclash_server@SRV1"),
                  pipe_queue("ZYreport", "ZYreport@SRV1"));
    EXPECT_EQ(read_file_bytes(queue_list), kept);
}

// Covers both ways queue.lst gives a node: node= for a whole product and a line with the queue's
// own name for one queue. The file also has a comment line, which must not disturb the reading.
TEST_F(TrellisScenario, ProjectQueueListIsShownAndUsedForAProduct)
{
    scratch->write_file("project\\queue.lst",
                        "# plant1\r\n[ZY_Model Queues]\r\nnode=PLOTSRV\r\n\r\n"
                        "[ZY_Clash Queues]\r\nnode=\r\nZYclash_server=SRV9\r\n");
    install(MODEL);
    install(CLASH);
    HWND dialog = open_main_dialog();
    ASSERT_NE(dialog, nullptr);

    USER_DOES(click_control(&user, dialog, IDC_PRODUCT_MODEL));
    EXPECT_EQ(combo_entries(dialog, IDC_QUEUE_LIST),
              (std::vector<std::string>{"ALL", "ZYmodel_builder"}));
    // SRV9 is in the file too but not yet in the list, since only ZY_Model has been clicked so
    // far.
    EXPECT_EQ(combo_entries(dialog, IDC_NODE_LIST), std::vector<std::string>{"PLOTSRV"});
    EXPECT_EQ(combo_selection(dialog, IDC_NODE_LIST), "PLOTSRV");
    // A node from the file ticks the box and enables the field without any action by the user.
    EXPECT_TRUE(control_checked(dialog, IDC_REMOTE_NODE));
    EXPECT_TRUE(control_enabled(dialog, IDC_NODE_LIST));

    // ZY_Clash's own queue line: ALL stays local, ZYclash_server has SRV9.
    USER_DOES(click_control(&user, dialog, IDC_PRODUCT_CLASH));
    // Clicking ZY_Clash adds its node to those already listed, so PLOTSRV stays although ZY_Clash
    // does not use it.
    EXPECT_EQ(combo_entries(dialog, IDC_NODE_LIST), (std::vector<std::string>{"PLOTSRV", "SRV9"}));
    EXPECT_FALSE(control_checked(dialog, IDC_REMOTE_NODE));
    // Entry 2 is ZYclash_server, after ALL and ZYreport. Moving from ALL to it must bring up its
    // own node.
    USER_DOES(pick_combo_entry(&user, dialog, IDC_QUEUE_LIST, 2, false));
    EXPECT_TRUE(control_checked(dialog, IDC_REMOTE_NODE));
    EXPECT_EQ(combo_selection(dialog, IDC_NODE_LIST), "SRV9");

    USER_MEETS_BOX(click_control(&user, dialog, IDC_OK_BUTTON));
    EXPECT_BOX(MESSAGE_CAPTION, SAVE_QUESTION, IDNO);
    EXPECT_EXIT_CODE(0u);
    // A queue with a node becomes a pipe queue to that node and one without becomes a local batch
    // queue. One product can have both kinds: of the three ZY_Clash queues only ZYclash_server
    // goes to SRV9.
    EXPECT_QUEUES(
        batch_queue("ZYclash_checker"), pipe_queue("ZYclash_server", "ZYclash_server@SRV9"),
        pipe_queue("ZYmodel_builder", "ZYmodel_builder@PLOTSRV"), batch_queue("ZYreport"));
}

// The dialog can take its data from queue.lst or from the queues on the machine. The first is
// checked before switching, so the change is seen to come from the switch.
TEST_F(TrellisScenario, MachineDataSourceShowsTheExistingQueues)
{
    install(PROJEC);
    // The node is taken from the destination: \\ARCH1\ZYarchival must appear as ARCH1 in the node
    // list.
    registry_add_queue("ZYarchival", KIND_PIPE, "\\\\ARCH1\\ZYarchival");
    registry_add_queue("ZYcreate_model", KIND_BATCH, interpreter_entry());
    HWND dialog = open_main_dialog();
    ASSERT_NE(dialog, nullptr);
    USER_DOES(click_control(&user, dialog, IDC_PRODUCT_PROJEC));
    EXPECT_TRUE(combo_entries(dialog, IDC_NODE_LIST).empty()) << "queue.lst holds no node";

    USER_DOES(click_control(&user, dialog, IDC_SOURCE_MACHINE));
    EXPECT_EQ(combo_entries(dialog, IDC_NODE_LIST), std::vector<std::string>{"ARCH1"});
    // ALL is still selected here, and one existing queue is enough for the overwrite box to show.
    EXPECT_TRUE(control_visible(dialog, IDC_OVERWRITE)) << "some queue of ZY_Projec exists";

    struct Case {
        int slot;
        bool remote;
        bool exists;
    };
    // Slot 5 is the existing pipe queue, slot 1 the existing batch queue and slot 2 a queue the
    // service does not have. Overwriting is offered for the first two, and a node only for the
    // first.
    const Case cases[] = {{5, true, true}, {1, false, true}, {2, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slot);
        USER_DOES(pick_combo_entry(&user, dialog, IDC_QUEUE_LIST, c.slot, false));
        EXPECT_EQ(control_checked(dialog, IDC_REMOTE_NODE), c.remote);
        EXPECT_EQ(control_enabled(dialog, IDC_NODE_LIST), c.remote);
        EXPECT_EQ(control_visible(dialog, IDC_OVERWRITE), c.exists);
        // A local or absent queue has no node to compare, so the selection is checked for the pipe
        // queue alone.
        if (c.remote) {
            EXPECT_EQ(combo_selection(dialog, IDC_NODE_LIST), "ARCH1");
        }
    }
    USER_CLOSES(click_control(&user, dialog, IDC_CANCEL_BUTTON));
    EXPECT_EXIT_CODE(1u);
    // Cancel must leave the two queues exactly as they were put into the registry.
    EXPECT_QUEUES(pipe_queue("ZYarchival", "\\\\ARCH1\\ZYarchival"), batch_queue("ZYcreate_model"));
}

TEST_F(TrellisScenario, QuietModeWithNothingToDoEndsWithoutAWindow)
{
    install(MODEL);
    // ZY_Model has this one queue only, so with it in place no installed product lacks a queue.
    registry_add_queue("ZYmodel_builder", KIND_BATCH, interpreter_entry());
    start_trellis("-q");
    // Code 4 stands for nothing to do and sets this end apart from 0, a run that went through.
    EXPECT_EXIT_CODE(4u);
    // The main dialog ends inside its start-up (Wine may flash it for a
    // moment); neither the retrieving nor the progress window is made.
    for (const std::string &caption : windows_seen)
        EXPECT_EQ(caption, MAIN_CAPTION);
}

// The same workstation as in the quiet scenario, but here the user is told and the dialog still
// opens.
TEST_F(TrellisScenario, NothingToDoWithoutQuietModeSaysSoAndOpensDisabled)
{
    install(MODEL);
    registry_add_queue("ZYmodel_builder", KIND_BATCH, interpreter_entry());
    start_trellis();
    EXPECT_BOX(MESSAGE_CAPTION, "All loaded products have queues Created", IDOK);
    HWND dialog = WAIT_WINDOW(MAIN_CAPTION);
    ASSERT_NE(dialog, nullptr);
    // Goes through every identifier from first to last, so the product buttons must keep
    // consecutive numbers. ZY_Model is disabled because its queue exists, the others because they
    // are not installed.
    for (int id = IDC_PRODUCT_FIRST; id <= IDC_PRODUCT_LAST; id++)
        EXPECT_FALSE(control_enabled(dialog, id)) << id;
    USER_CLOSES(click_control(&user, dialog, IDC_CANCEL_BUTTON));
    EXPECT_EXIT_CODE(1u);
}

TEST_F(TrellisScenario, MissingBatchServiceWarnsOnlyAYoungInstallation)
{
    struct Case {
        DWORD age_days;
        bool warned;
    };
    // The two ages lie well on either side of the limit, so the test does not pin down the exact
    // day on which the warning stops.
    const Case cases[] = {{1, true}, {30, false}};
    install(CLASH);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.age_days);
        // RegDeleteKeyA refuses a key that still has subkeys, so the tree is emptied first. The
        // results are not looked at, because in the second round the key is already gone.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, SERVICE_KEY);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, SERVICE_KEY);
        registry_set_dword(SHELL_KEY, "InstallDate",
                           (DWORD)time(nullptr) - c.age_days * SECONDS_PER_DAY);
        start_trellis();
        if (c.warned)
            EXPECT_BOX("ZYShell Warning", SERVICE_MISSING, IDOK);
        // The code is 0 with or without the warning, so only the message box tells the two cases
        // apart.
        EXPECT_EXIT_CODE(0u);
        EXPECT_TRUE(windows_seen.empty());
        user_detach(&user);
        end_program(&run);
        windows_seen.clear();
    }
}

TEST_F(TrellisScenario, AccessErrorIsShownOncePerKindOfQueue)
{
    // Makes the service refuse queues with status 5, access denied, which must come back in the
    // report below. It is set before the start so that the whole run meets it.
    registry_set_dword(std::string(SERVICE_KEY) + "\\Test Settings", "4", 5);
    install(CLASH);
    install(MODEL);
    HWND dialog = open_main_dialog();
    ASSERT_NE(dialog, nullptr);
    choose_clash_on_srv1(dialog);
    USER_DOES(click_control(&user, dialog, IDC_PRODUCT_MODEL));
    USER_MEETS_BOX(click_control(&user, dialog, IDC_OK_BUTTON));
    EXPECT_BOX(MESSAGE_CAPTION, SAVE_QUESTION, IDNO);
    // Three pipe queues of ZY_Clash, then the batch queue of ZY_Model; then
    // the pass's report lists all four, and the exit code says so.
    EXPECT_BOX("WARNING", ACCESS_ERROR, IDOK);
    EXPECT_BOX("WARNING", ACCESS_ERROR, IDOK);
    // ZYreport comes first, right after the heading, although the queue listings elsewhere put it
    // last. The check stops before the system's own words for the status, which vary with the
    // language of Windows.
    EXPECT_BOX_CONTAINING(MESSAGE_CAPTION,
                          "These queues were not created as asked:\n\nZYreport: could not be "
                          "created (status 5: ",
                          IDOK);
    EXPECT_EXIT_CODE(3u);
    EXPECT_NO_QUEUES();
}

TEST_F(TrellisScenario, MissingJobvexIsReportedOnceAndCreatesNothing)
{
    install(CLASH);
    // Only velmora2.dll is supplied, so the loading of jobvex.dll fails at start-up.
    start_trellis("", WITH_VELMORA2);
    // This box is handled step by step because its text is checked at two places before the button
    // is pressed.
    HWND box = wait_message_box(user, 20000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(window_caption(box), "ERROR");
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the text begins with the sentence.
    EXPECT_EQ(message_box_text(box).rfind(
                  "The batch service client library jobvex.dll could not be loaded:\n", 0),
              0u)
        << message_box_text(box);
    // Where it was looked for, trellis's own directory first.
    EXPECT_NE(message_box_text(box).find("\n\nLooked in:\n" + scratch->path() + "bin\\\n"),
              std::string::npos)
        << message_box_text(box);
    Settled after;
    press_box_button(&user, box, IDOK, &after);
    HWND dialog = WAIT_WINDOW(MAIN_CAPTION);
    ASSERT_NE(dialog, nullptr);
    choose_clash_on_srv1(dialog);
    // The missing library does not stop the dialog or the saving. The choice is written to
    // queue.lst although no queue can be created, and the exit code is 3.
    USER_MEETS_BOX(click_control(&user, dialog, IDC_OK_BUTTON));
    EXPECT_BOX(MESSAGE_CAPTION, SAVE_QUESTION, IDYES);
    // Status 1157 is the Windows code for a library that cannot be found, so the report gives the
    // cause for each queue.
    EXPECT_BOX_CONTAINING(MESSAGE_CAPTION,
                          "ZYclash_checker: could not be created (status 1157: ", IDOK);
    EXPECT_EXIT_CODE(3u);
    EXPECT_NO_QUEUES();
    EXPECT_EQ(read_file_bytes(queue_list), TYPICAL_QUEUE_LIST);
}

TEST_F(TrellisScenario, FailedMountIsShownWithOrWithoutTheFormsLibrary)
{
    // Wine has no network: the project's node NOSUCHNODE cannot be reached.
    // Nothing is read from trellis's own directory, and the save writes
    // there only when the user agrees to it.
    struct Case {
        int libraries;
        int answer;
        const char *queue_list_after;
    };
    // The first case agrees to write the file and the second declines. The libraries change along
    // with the answer, so the mount warning is seen with and without velmora2.dll.
    const Case cases[] = {{WITH_BOTH, IDYES, TYPICAL_QUEUE_LIST}, {WITH_JOBVEX, IDNO, "<missing>"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.libraries == WITH_BOTH ? "velmora2.dll present" : "velmora2.dll missing");
        // Queues left by the first round would make ZY_Clash count as finished. Clearing also
        // removes the service key, and without that key the program would end before opening its
        // dialog, so it is made again at once.
        clear_suite_registry();
        registry_create_key(SERVICE_KEY);
        install(CLASH);
        std::string fallback = scratch->path() + "bin\\queue.lst";
        DeleteFileA(fallback.c_str());
        start_trellis("", c.libraries, "NOSUCHNODE");
        // The mount is tried at start-up and again when saving, so the same warning is expected
        // twice in each round.
        EXPECT_BOX_CONTAINING("WARNING", "Error Mounting RemoteName=\\\\NOSUCHNODE\\", IDOK);
        HWND dialog = WAIT_WINDOW(MAIN_CAPTION);
        ASSERT_NE(dialog, nullptr);
        choose_clash_on_srv1(dialog);
        USER_MEETS_BOX(click_control(&user, dialog, IDC_OK_BUTTON));
        EXPECT_BOX(MESSAGE_CAPTION, SAVE_QUESTION, IDYES);
        EXPECT_BOX_CONTAINING("WARNING", "Error Mounting RemoteName=\\\\NOSUCHNODE\\", IDOK);
        // Yes to the save question is not enough here. A second question names the file beside
        // trellis.exe and the reason, and only its answer decides whether that file is written.
        EXPECT_BOX_CONTAINING(MESSAGE_CAPTION,
                              fallback +
                                  "\n\ntrellis could not know where queue.lst is, so it "
                                  "has not read this file:\nthe project directory " +
                                  project +
                                  " on NOSUCHNODE, named by PROJ_FILE and PROJ_ADDR, "
                                  "could not be mounted: ",
                              c.answer);
        // Declining brings one more message, which has to be closed before the program can end.
        if (c.answer == IDNO)
            EXPECT_BOX_CONTAINING(MESSAGE_CAPTION, "You chose to keep it as it is.", IDOK);
        // Not saving does not count as a failure: the queues are created on SRV1 and the code is 0
        // for either answer.
        EXPECT_EXIT_CODE(0u);
        EXPECT_QUEUES(pipe_queue("ZYclash_checker", "ZYclash_checker@SRV1"),
                      pipe_queue("ZYclash_server", "ZYclash_server@SRV1"),
                      pipe_queue("ZYreport", "ZYreport@SRV1"));
        EXPECT_EQ(read_file_bytes(fallback), c.queue_list_after);
        user_detach(&user);
        end_program(&run);
    }
}

// The suite's control file names the project but is held open by another
// program (or is a directory): the save asks before writing queue.lst
// beside the control file, and No leaves nothing there.
TEST_F(TrellisScenario, SaveAsksWhenTheControlFileCannotBeOpened)
{
    // The fallback lies beside the control file here, not beside trellis.exe as it does when a
    // mount fails.
    std::string fallback = scratch->path() + "zy\\queue.lst";
    struct Case {
        const char *name;
        bool directory;
        std::string why;
    } cases[] = {
        {"held open without sharing", false, system_text(ERROR_SHARING_VIOLATION)},
        {"a directory of that name", true, "It is a directory, not a file."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // As in the mount scenario, each round needs a registry without the queues of the round
        // before but with the service key present.
        clear_suite_registry();
        registry_create_key(SERVICE_KEY);
        install(CLASH);
        HANDLE held = unreadable_control_file(c.directory, !c.directory);
        // A handle is expected for the file held open and none for the directory. This confirms
        // the obstacle is in place before the program is started.
        ASSERT_EQ(held == INVALID_HANDLE_VALUE, c.directory);
        // No address is passed, so the project has to be found through the control file.
        start_trellis("", WITH_BOTH, "");
        HWND dialog = WAIT_WINDOW(MAIN_CAPTION);
        ASSERT_NE(dialog, nullptr);
        choose_clash_on_srv1(dialog);
        USER_MEETS_BOX(click_control(&user, dialog, IDC_OK_BUTTON));
        EXPECT_BOX(MESSAGE_CAPTION, SAVE_QUESTION, IDYES);
        EXPECT_BOX(MESSAGE_CAPTION,
                   fallback +
                       "\n\ntrellis could not know where queue.lst is, so it has not read "
                       "this file:\nthe control file " +
                       control + " could not be opened: " + c.why +
                       "\n\nSave this configuration to it?",
                   IDNO);
        EXPECT_BOX_CONTAINING(MESSAGE_CAPTION, "You chose to keep it as it is.", IDOK);
        EXPECT_EXIT_CODE(0u);
        // The handle stays open until the program has ended, so that both its start and its save
        // meet the locked file.
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        EXPECT_EQ(read_file_bytes(fallback), "<missing>");
        // The project's own queue.lst must be absent too, so the choice was not quietly saved
        // there instead.
        EXPECT_EQ(read_file_bytes(queue_list), "<missing>");
        EXPECT_QUEUES(pipe_queue("ZYclash_checker", "ZYclash_checker@SRV1"),
                      pipe_queue("ZYclash_server", "ZYclash_server@SRV1"),
                      pipe_queue("ZYreport", "ZYreport@SRV1"));
        user_detach(&user);
        end_program(&run);
    }
    // The last case leaves a directory where the control file belongs. It is removed so that it
    // does not stay behind after the test.
    RemoveDirectoryA(control.c_str());
}

}  // namespace
