#include "app/run_flow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/run_lock.h"
#include "batch/replacement_journal.h"
#include "common/product_flags.h"
#include "common/resource_ids.h"
#include "common/system_calls.h"
#include "dialog/main_dialog.h"
#include "store/config_state.h"
#include "tests/support/remote_registry_double.h"
#include "tests/support/scripted_user.h"
#include "tests/support/workstation_fixture.h"

namespace {

const char BATCH_SERVICE_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service";
const char STANDIN_SETTINGS_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service\\Test Settings";
const char SHELL_KEY[] = "SOFTWARE\\QUORVANTIS\\ZY_SHELL\\06.00";
const char ZYN2D_KEY[] = "SOFTWARE\\QUORVANTIS\\ZYN2D\\CurrentVersion";
const char QUEUES_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service\\Queues\\";
const char PROGRESS_CAPTION[] = "ZYN Create Queues Message";

struct Pause {
    DWORD milliseconds;
    bool progress_on_screen;
    bool progress_centred;
};
// Filled by sleep_double() and emptied only in SetUp(), so it covers all runs of one test
// together.
std::vector<Pause> pauses;

// Returns at once, so the tests do not wait. The moment of the pause is when the progress window
// should be seen, so its state is noted here; after the run the window is gone.
void WINAPI sleep_double(DWORD milliseconds)
{
    HWND progress = find_thread_window(PROGRESS_CAPTION);
    bool centred = progress != nullptr && centred_on_desktop(progress);
    pauses.push_back({milliseconds, progress != nullptr && IsWindowVisible(progress), centred});
}

// Windows this thread creates, seen by a hook while it is set.
int windows_created = 0;

// Passes every event on and returns the next hook's answer, because a nonzero result for
// HCBT_CREATEWND would stop the window from being created.
LRESULT CALLBACK count_created(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HCBT_CREATEWND)
        windows_created++;
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Whether another thread can take the queues' lock within 10 seconds (a
// run elsewhere on the machine may hold it for a moment): the mutex is this
// thread's own while it holds it, so only another thread can tell.
DWORD WINAPI take_and_let_go(void *)
{
    HANDLE lock = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, QUEUE_LOCK_NAME);
    // When no run has the mutex open there is nothing to open by that name, and the lock counts as
    // free.
    if (lock == nullptr)
        return 1;
    DWORD waited = WaitForSingleObject(lock, 10000);
    // An abandoned mutex is owned by the waiting thread just as after a normal wait, so it counts
    // as had and must be released as well.
    bool had = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    if (had)
        ReleaseMutex(lock);
    CloseHandle(lock);
    return had ? 1 : 0;
}

// Answers false also when the thread cannot be made, so that failure shows up as a lock that is
// held. The endless wait below ends because the thread itself gives up after 10 seconds.
bool queue_lock_free()
{
    HANDLE thread = CreateThread(nullptr, 0, take_and_let_go, nullptr, 0, nullptr);
    if (thread == nullptr)
        return false;
    WaitForSingleObject(thread, INFINITE);
    DWORD had = 0;
    GetExitCodeThread(thread, &had);
    CloseHandle(thread);
    return had == 1;
}

// The box call in place before the test's own, and whether the lock was
// free as each box was shown.
int(WINAPI *box_shown_by)(HWND, LPCSTR, LPCSTR, UINT) = nullptr;
std::vector<bool> lock_free_at_box;

// Looks at the lock before the box is passed on, so the note describes the moment of showing.
// box_shown_by must be set before this function is put in place, as it is called without a check.
int WINAPI box_noting_the_lock(HWND owner, LPCSTR text, LPCSTR caption, UINT flags)
{
    lock_free_at_box.push_back(queue_lock_free());
    return box_shown_by(owner, text, caption, flags);
}

int32_t quiet_flag()
{
    // Starts at 0, which is neither the 1 nor the -1 the tests expect, so a read that sets nothing
    // cannot pass.
    int32_t value = 0;
    product_flag(FLAG_READ, PRODUCT_NONE, &value);
    return value;
}

class RunFlow : public DialogWorkstationTest {
protected:
    void SetUp() override
    {
        DialogWorkstationTest::SetUp();
        pauses.clear();
        system_calls.sleep = sleep_double;
        // service_changes() reads the journal kept under this key. A test that deletes the key
        // also loses this setting.
        set_dword(STANDIN_SETTINGS_KEY, "Keep Journal", 1);
    }

    INT_PTR run(const char *command_line, const std::vector<DialogStep> &steps = {})
    {
        return run_with_steps(steps, [command_line] {
            return (INT_PTR)run_trellis(GetModuleHandleA(nullptr), command_line);
        });
    }

    // The calls that reached the batch service, without the information
    // queries of the dialog's scan.
    std::vector<std::string> service_changes()
    {
        std::vector<std::string> lines;
        HKEY key;
        // A missing key gives an empty list, the same answer as a service that was never called.
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, STANDIN_SETTINGS_KEY, 0, KEY_QUERY_VALUE, &key) != 0)
            return lines;
        char data[8192] = {};
        // The zeroed buffer keeps two bytes back, so the list of strings ends in an empty one even
        // if the stored data lacks its final zeros. A journal longer than 8190 bytes makes the
        // query fail and gives an empty list.
        DWORD size = sizeof data - 2;
        if (RegQueryValueExA(key, "Journal", nullptr, nullptr, (BYTE *)data, &size) == 0) {
            for (const char *line = data; *line != '\0'; line += strlen(line) + 1) {
                // The space belongs to the comparison: without it a number that merely begins with
                // 12 would be dropped too.
                if (strncmp(line, "12 ", 3) != 0)
                    lines.push_back(line);
            }
        }
        RegCloseKey(key);
        return lines;
    }
};

}  // namespace

TEST_F(RunFlow, QuietModeOnlyForExactlyDashQ)
{
    const struct {
        const char *command_line;
        int32_t quiet;
    } cases[] = {
        {"-q", 1}, {"-Q", -1}, {"-q ", -1}, {" -q", -1}, {"/q", -1}, {"", -1}, {"-qq", -1},
    };
    // The flag is not reset between rows, so the second row also shows that anything but -q turns
    // an earlier 1 back into -1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command_line);
        set_quiet_mode(c.command_line);
        EXPECT_EQ(quiet_flag(), c.quiet);
    }
}

TEST_F(RunFlow, MissingServiceWarnsOnlyDuringTheFirstFifteenDays)
{
    // Read once, while each run reads the clock a little later. The rows allow for that: 14 days
    // 23 hours is an hour short of the limit, and an age of exactly 15 days can only grow.
    const uint32_t now = (uint32_t)time(nullptr);
    const uint32_t hour = 3600;
    const uint32_t day = 24 * hour;
    delete_key(BATCH_SERVICE_KEY);
    const struct {
        const char *what;
        const char *key;
        bool has_date;
        uint32_t install_date;
        bool warned;
    } cases[] = {
        {"14 days 23 hours", SHELL_KEY, true, now - 14 * day - 23 * hour, true},
        {"exactly 15 days", SHELL_KEY, true, now - 15 * day, false},
        {"one hour in the future", SHELL_KEY, true, now + hour, false},
        {"ZYN2D key only, young", ZYN2D_KEY, true, now - day, true},
        {"no InstallDate", SHELL_KEY, false, 0, false},
        {"no key", nullptr, false, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Starts a new script for each row, so the number of boxes checked below belongs to this
        // row alone.
        scripted_user_install();
        // Removes the previous row's product keys; otherwise the ZYN2D row would still find
        // ZY_Shell's key with its date.
        delete_key("SOFTWARE\\QUORVANTIS");
        if (c.key != nullptr)
            create_key(c.key);
        if (c.has_date)
            set_dword(c.key, "InstallDate", c.install_date);
        EXPECT_EQ(run(""), 0);
        ASSERT_EQ(scripted_user_boxes().size(), c.warned ? 1u : 0u);
        if (c.warned) {
            const ShownBox &box = scripted_user_boxes()[0];
            EXPECT_EQ(box.owner, nullptr);
            EXPECT_EQ(box.caption, "ZYShell Warning");
            EXPECT_EQ(box.text,
                      "NQS is not Installed in this workstation. \n Note that batch services "
                      "WILL NOT be available.\n\nPlease see Administrator for assistance.  ");
            EXPECT_EQ(box.flags, (UINT)(MB_TASKMODAL | MB_ICONWARNING | MB_OK));
        }
    }
    // An InstallDate that is not a 4-byte number shows nothing.
    scripted_user_install();
    set_string(SHELL_KEY, "InstallDate", "yesterday");
    EXPECT_EQ(run(""), 0);
    EXPECT_TRUE(scripted_user_boxes().empty());
    EXPECT_TRUE(pauses.empty());
}

TEST_F(RunFlow, QuietRunWithNothingToDoEndsWithFourBeforeAnyWindow)
{
    project.write_file("queue.lst", "[ZY_Clash Queues]\nnode=SRV9\n");
    windows_created = 0;
    // Tied to this thread, on which run() also runs the program, so windows of other processes are
    // not counted.
    HHOOK hook = SetWindowsHookExA(WH_CBT, count_created, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    // queue.lst names ZY_Clash, but the product is not installed, so the file alone gives a quiet
    // run nothing to do.
    EXPECT_EQ(run("-q"), DIALOG_NOTHING_TO_DO);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(windows_created, 0);
    EXPECT_TRUE(scripted_user_boxes().empty());
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(find_thread_window("ZYN Queue Creation"), nullptr);
    EXPECT_EQ(find_thread_window("ZYN Queue Configure"), nullptr);
}

TEST_F(RunFlow, CancelAndExitCreateNothing)
{
    install(PRODUCT_CLASH);
    EXPECT_EQ(run("", {[](HWND dialog) {
                      click(dialog, IDC_PRODUCT_CLASH);
                      click(dialog, IDC_CANCEL_BUTTON);
                  }}),
              DIALOG_CANCEL);
    scripted_user_answer(IDNO);
    EXPECT_EQ(run("", {[](HWND dialog) {
                      click(dialog, IDC_PRODUCT_CLASH);
                      click(dialog, IDC_EXIT_BUTTON);
                  }}),
              DIALOG_EXIT);
    EXPECT_TRUE(pauses.empty());
    // The journal covers both runs, so neither the cancelled nor the exited dialog may have
    // changed anything, although a product was ticked in each.
    EXPECT_TRUE(service_changes().empty());
    EXPECT_FALSE(key_exists(std::string(QUEUES_KEY) + "ZYreport"));
}

TEST_F(RunFlow, TypicalRunCreatesThePipeQueuesOfClash)
{
    install(PRODUCT_CLASH);
    remote_registry_install({"SRV1"});
    // IDYES lets queue.lst be written, which is what the saved text is compared with further down.
    scripted_user_answer(IDYES);
    INT_PTR exit_code = run("", {[](HWND dialog) {
                                click(dialog, IDC_PRODUCT_CLASH);
                                EXPECT_EQ(combo_selection(dialog, IDC_QUEUE_LIST), "ALL");
                                click(dialog, IDC_REMOTE_NODE);
                                type_node(dialog, "SRV1");
                                click(dialog, IDC_OK_BUTTON);
                            }});

    EXPECT_EQ(exit_code, DIALOG_CREATE);
    int32_t clash = 0;
    product_flag(FLAG_READ, PRODUCT_CLASH, &clash);
    EXPECT_EQ(clash, 1);
    // The node was typed for ZY_Clash alone, yet the other products that share ZYreport must take
    // it over in their own slots.
    EXPECT_STREQ(edit_records[7].node[7], "SRV1");  // ZY_Projec's ZYreport
    EXPECT_STREQ(edit_records[8].node[1], "SRV1");  // ZY_Report's ZYreport
    std::string saved = read_file_bytes(queue_list_path());
    // Position 0 means that the section is the first thing in the file, with both line ends
    // written as \r\n.
    EXPECT_EQ(saved.find("[ZY_Clash Queues]\r\nnode=SRV1\r\n"), 0u) << saved;

    const char *queues[] = {"ZYreport", "ZYclash_server", "ZYclash_checker"};
    std::vector<std::string> expected_journal;
    for (const char *queue : queues) {
        SCOPED_TRACE(queue);
        std::string key = std::string(QUEUES_KEY) + queue;
        EXPECT_EQ(get_string(key, "Destination"), std::string("\\\\SRV1\\") + queue);
        // Three calls for each queue, finished before the next queue begins: "4 ZYreport 0", "22
        // ZYreport 0", "8 ZYreport 0", then the same for ZYclash_server. The comparison is by
        // order, nine lines in all.
        for (const char *ordinal : {"4", "22", "8"})
            expected_journal.push_back(std::string(ordinal) + " " + queue + " 0");
    }
    EXPECT_EQ(service_changes(), expected_journal);
    EXPECT_EQ(remote_registry_probes(), (std::vector<std::string>(3, "\\\\SRV1")));

    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].milliseconds, 1500u);
    EXPECT_TRUE(pauses[0].progress_on_screen);
    EXPECT_TRUE(pauses[0].progress_centred);
    EXPECT_EQ(find_thread_window(PROGRESS_CAPTION), nullptr);
}

// ZY_Eqp's first queue exists as a pipe queue and is to be made local; what
// the stand-in is made to answer decides the report and the exit code.
TEST_F(RunFlow, FailedQueuesAreReportedOnceAndTheExitCodeIsThree)
{
    const char queue_key[] = "SOFTWARE\\Quorvantis\\Batch Service\\Queues\\ZYloadeqp";
    const struct {
        const char *what;
        bool exists;
        // The rows show the forms: "4" holds for every queue, "4:ZYloadeqp" for that queue alone,
        // and ":once" for its first call only. With ":once" the new queue is refused but the old
        // one can be restored; without it both calls fail and the queue is lost.
        const char *forced;  // a value of the stand-in's test settings, or null
        DWORD status;
        int exit_code;
        const char *report_part;        // "" for no report
        const char *destination_after;  // null: no queue; "": a batch queue
    } cases[] = {
        {"replaced as asked", true, nullptr, 0, 0, "", ""},
        {"created as asked", false, nullptr, 0, 0, "", ""},
        {"re-creation refused, restored", true, "4:ZYloadeqp:once", 87, 3,
         "ZYloadeqp: could not be created anew (status 87: ", "ZYloadeqp@OLD"},
        {"restore refused too", true, "4:ZYloadeqp", 87, 3,
         "the queue is LOST, it was a pipe queue to ZYloadeqp@OLD; the jobs waiting in it were "
         "removed with it.",
         nullptr},
        {"removal refused", true, "7:ZYloadeqp", 5, 3,
         "ZYloadeqp: not replaced: it could not be removed (status 5: ", "ZYloadeqp@OLD"},
        {"new queue refused", false, "4", 87, 3,
         "ZYloadeqp: could not be created (status 87: ", nullptr},
    };
    install(PRODUCT_EQP);
    project.write_file("queue.lst", "[ZY_Eqp Queues]\nnode=\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the answer forced by the previous row. The queues and the replacement records go
        // as well, since the row that loses its queue leaves a record that the next run would
        // find.
        delete_key(STANDIN_SETTINGS_KEY);
        delete_key(queue_key);
        delete_key(std::string(QUEUES_KEY) + "ZYeqp_report");
        delete_key(REPLACEMENTS_KEY);
        if (c.exists)
            make_queue("ZYloadeqp", "ZYloadeqp@OLD");
        if (c.forced != nullptr)
            set_dword(STANDIN_SETTINGS_KEY, c.forced, c.status);
        scripted_user_install();
        scripted_user_answer(IDNO);  // keep queue.lst

        INT_PTR exit_code = run("", {[](HWND dialog) {
                                    click(dialog, IDC_PRODUCT_EQP);
                                    click(dialog, IDC_OK_BUTTON);
                                }});

        EXPECT_EQ(exit_code, c.exit_code);
        const std::vector<ShownBox> &boxes = scripted_user_boxes();
        // The first box is the question about queue.lst, so the report, if there is one, is the
        // second and last.
        ASSERT_EQ(boxes.size(), c.report_part[0] != '\0' ? 2u : 1u);
        if (c.report_part[0] != '\0') {
            EXPECT_EQ(boxes[1].caption, "ZYN Queue Creation message");
            EXPECT_EQ(boxes[1].owner, nullptr);
            EXPECT_EQ(boxes[1].flags, (UINT)(MB_OK | MB_ICONWARNING));
            EXPECT_EQ(boxes[1].text.rfind("These queues were not created as asked:\n\n", 0), 0u);
            EXPECT_NE(boxes[1].text.find(c.report_part), std::string::npos) << boxes[1].text;
        }
        EXPECT_EQ(key_exists(queue_key), c.destination_after != nullptr);
        if (c.destination_after != nullptr) {
            EXPECT_EQ(get_string(queue_key, "Destination"), c.destination_after);
        }
        // Only a lost queue keeps the record of its replacement, for the
        // next run.
        EXPECT_EQ(key_exists(std::string(REPLACEMENTS_KEY) + "\\ZYloadeqp"),
                  c.exists && c.destination_after == nullptr);
    }
}

TEST_F(RunFlow, HelpWithAnEmptyOrRelativeDirectoryOpensNothing)
{
    install(PRODUCT_CLASH);
    // An empty path, a relative one, and one that starts at the root but names no drive: all three
    // count as unusable.
    for (const char *path_name : {"", "suite", "\\suite"}) {
        SCOPED_TRACE(path_name);
        scripted_user_install();
        set_string(SHELL_KEY, "PathName", path_name);
        set_string(ZYN2D_KEY, "PathName", path_name);
        // The list may already hold entries from earlier, so the count before the run is compared
        // and not zero.
        size_t opened = opened_help_files().size();
        EXPECT_EQ(run("", {[](HWND dialog) {
                          click(dialog, IDC_HELP_BUTTON);
                          click(dialog, IDC_CANCEL_BUTTON);
                      }}),
                  DIALOG_CANCEL);
        EXPECT_EQ(opened_help_files().size(), opened);
        ASSERT_EQ(scripted_user_boxes().size(), 1u);
        EXPECT_EQ(scripted_user_boxes()[0].caption, "ZYN Queue Utility Control Error");
    }
}

// The access warning comes while the pass holds the queues' lock; a person
// may leave it open for minutes, and every other run on the workstation
// would wait as long. It is shown once the pass has let the lock go, before
// the pass's report, one for each kind of queue as before.
TEST_F(RunFlow, AccessWarningsAreShownOnceTheLockIsLetGo)
{
    install(PRODUCT_EQP);
    // One local queue and one pipe queue, so that a refusal meets both kinds and two access
    // warnings are due.
    project.write_file("queue.lst", "[ZY_Eqp Queues]\nnode=\nZYeqp_report=SRV1\n");
    set_dword(STANDIN_SETTINGS_KEY, "4", 5);
    scripted_user_answer(IDNO);  // keep queue.lst
    // Saved before it is replaced; in the other order box_noting_the_lock() would end up calling
    // itself.
    box_shown_by = system_calls.message_box;
    system_calls.message_box = box_noting_the_lock;
    lock_free_at_box.clear();

    INT_PTR exit_code = run("", {[](HWND dialog) {
                                click(dialog, IDC_PRODUCT_EQP);
                                click(dialog, IDC_OK_BUTTON);
                            }});

    EXPECT_EQ(exit_code, 3);
    const std::vector<ShownBox> &boxes = scripted_user_boxes();
    // The question about queue.lst, the two access warnings, then the report.
    ASSERT_EQ(boxes.size(), 4u);
    for (int i = 1; i <= 2; i++) {
        EXPECT_EQ(boxes[i].caption, "WARNING");
        EXPECT_EQ(boxes[i].text.rfind("KELVORA access error.", 0), 0u) << boxes[i].text;
        EXPECT_EQ(boxes[i].flags, (UINT)(MB_OK | MB_ICONWARNING));
        EXPECT_EQ(boxes[i].owner, nullptr);
    }
    EXPECT_EQ(boxes[3].text.rfind("These queues were not created as asked:", 0), 0u);
    // One entry for each of the four boxes, so this also shows that none was shown by another way
    // than the replaced call.
    EXPECT_EQ(lock_free_at_box, std::vector<bool>(4, true));
    EXPECT_FALSE(key_exists(std::string(QUEUES_KEY) + "ZYloadeqp"));
}
