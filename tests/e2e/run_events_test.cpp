// The events trellis.exe leaves in the Application log, and two -apply
// started together. Wine's ReportEventW writes the event's type and id on
// the advapi channel and each string on the eventlog channel (trace for
// information, warn for a warning, err for an error); this program runs
// with that debug output, its own and that of every trellis it starts, in
// the file TRELLIS_DEBUG_LOG names (tests/e2e/with_wine_debug_log.sh).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/run_lock.h"
#include "app/run_stamp_text.h"
#include "common/resource_ids.h"
#include "tests/e2e/workstation_test.h"
#include "tests/support/named_mutex.h"
#include "tests/support/system_text.h"

namespace {

const char SETTINGS_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service\\Test Settings";
const char QUEUE_LIST[] = "[ZY_Clash Queues]\r\nnode=\r\n\r\n[ZY_Model Queues]\r\nnode=PLOTSRV\r\n";

// The queues' lock, as another trellis would hold it.
HANDLE queue_lock()
{
    static HANDLE lock = mutex_with_security(QUEUE_LOCK_NAME, QUEUE_LOCK_SECURITY);
    return lock;
}

// Takes the lock and ends without letting it go, as a run that is killed.
DWORD WINAPI take_lock_and_end(void *)
{
    WaitForSingleObject(queue_lock(), INFINITE);
    return 0;
}

struct WineEvent {
    std::string type;  // "trace", "warn" or "err"
    unsigned id;
    std::string text;  // as Wine shows it, cut after some 290 characters
    bool cut;
};

std::string debug_log_path()
{
    const char *path = getenv("TRELLIS_DEBUG_LOG");
    return path != nullptr ? path : "";
}

// Wine's quoting of a string undone: \t, \r, \n, \\ and \".
std::string unquoted(const std::string &quoted)
{
    std::string text;
    for (size_t i = 0; i < quoted.size(); i++) {
        char c = quoted[i];
        if (c == '\\' && i + 1 < quoted.size()) {
            char next = quoted[++i];
            c = next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
        }
        text += c;
    }
    return text;
}

// The events in the debug log after offset: each "ReportEventW (" line of
// the advapi channel with the string line of the eventlog channel after it.
std::vector<WineEvent> events_after(size_t offset)
{
    std::string log = read_file_bytes(debug_log_path());
    std::vector<WineEvent> events;
    size_t at = offset;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos)
            end = log.size();
        std::string line = log.substr(at, end - at);
        at = end + 1;
        size_t call = line.find(":advapi:ReportEventW (");
        if (call != std::string::npos) {
            unsigned type = 0, category = 0, id = 0;
            void *source = nullptr;
            if (sscanf(line.c_str() + call + 22, "%p,0x%x,0x%x,0x%x", &source, &type, &category,
                       &id) == 4)
                events.push_back({"", id, "", false});
            continue;
        }
        size_t channel = line.find(":eventlog:ReportEventW L\"");
        if (channel == std::string::npos || events.empty())
            continue;
        size_t colon = line.rfind(':', channel - 1);
        WineEvent &event = events.back();
        event.type = line.substr(colon + 1, channel - colon - 1);
        std::string quoted = line.substr(channel + 25);
        event.cut = quoted.size() >= 4 && quoted.compare(quoted.size() - 4, 4, "\"...") == 0;
        quoted.resize(quoted.size() - (event.cut ? 4 : 1));
        event.text = unquoted(quoted);
    }
    return events;
}

// Lines as the event joins them: CR LF between, none after.
std::string as_event_text(const std::string &report)
{
    std::string text;
    for (char c : report) {
        if (c == '\n')
            text += "\r\n";
        else
            text += c;
    }
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    return text;
}

// The run left one event, and it is of this type and id.
::testing::AssertionResult one_event(const std::vector<WineEvent> &events, const char *type,
                                     unsigned id)
{
    if (events.size() != 1)
        return ::testing::AssertionFailure() << events.size() << " events, not one";
    if (events[0].type != type || events[0].id != id)
        return ::testing::AssertionFailure() << "a " << events[0].type << " event " << events[0].id
                                             << ", not a " << type << " event " << id;
    return ::testing::AssertionSuccess();
}

class RunEvents : public ScriptedRunTest {
protected:
    void SetUp() override
    {
        ScriptedRunTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(debug_log_path().empty()) << "TRELLIS_DEBUG_LOG is not set";
        install(CLASH);
        install(MODEL);
        scratch->write_file("project\\queue.lst", QUEUE_LIST);
    }

    // trellis.exe run as a script runs it, to its end; the table, its
    // standard error in messages, and the events it left.
    std::string run_trellis(const std::string &arguments, DWORD exit_code,
                            std::vector<WineEvent> *events,
                            const std::string &project_address = computer_name())
    {
        size_t offset = log_end();
        start_trellis_for_project(built, arguments, WITH_BOTH, project, project_address);
        EXPECT_EXIT_CODE(exit_code);
        user_detach(&user);
        end_program(&run);
        *events = events_after(offset);
        messages = text_of_file(error_file);
        return text_of_file(output_file);
    }

    std::string messages;

    // Where the debug log ends now: the events after it are those of what
    // runs next.
    size_t log_end()
    {
        return read_file_bytes(debug_log_path()).size();
    }

    // trellis.exe's dialog for the project, its output not redirected; its
    // window, or null when it did not appear.
    HWND start_dialog()
    {
        output_file.clear();
        error_file.clear();
        start_trellis_for_project(built, "", WITH_BOTH, project, computer_name());
        return WAIT_WINDOW(MAIN_CAPTION);
    }

    // ZY_Clash selected in the dialog, OK, not saved; with its first queue
    // refused when refused is true. The run leaves one event of this type
    // and id, with these lines.
    void expect_dialog_pass_event(bool refused, const char *type, unsigned id,
                                  const std::string &lines)
    {
        if (refused)
            registry_set_dword(SETTINGS_KEY, "4:ZYclash_server", 5);
        size_t offset = log_end();
        HWND dialog = start_dialog();
        ASSERT_NE(dialog, nullptr);
        USER_DOES(click_control(&user, dialog, IDC_PRODUCT_CLASH));
        USER_MEETS_BOX(click_control(&user, dialog, IDC_OK_BUTTON));
        EXPECT_BOX(MESSAGE_CAPTION, SAVE_QUESTION, IDNO);
        if (refused) {
            EXPECT_BOX_CONTAINING("WARNING", "KELVORA access error", IDOK);
            EXPECT_BOX_CONTAINING(MESSAGE_CAPTION, "These queues were not created as asked:", IDOK);
        }
        EXPECT_EXIT_CODE(refused ? 3u : 0u);
        std::vector<WineEvent> events = events_after(offset);
        ASSERT_TRUE(one_event(events, type, id));
        EXPECT_EQ(events[0].text, lines);
    }

    // The event's text is the run's report: the first line of its
    // messages (what ran, where, when), the table, then the messages from
    // the batch service's line on (what the boxes and zynmount.dll printed
    // before it is not in it), as far as Wine shows it.
    void expect_event_text(const WineEvent &event, const std::string &table)
    {
        size_t first_end = messages.find('\n');
        size_t service = messages.find("\nservice: ");
        ASSERT_NE(service, std::string::npos) << messages;
        std::string whole =
            as_event_text(messages.substr(0, first_end + 1) + table + messages.substr(service + 1));
        if (event.cut) {
            EXPECT_EQ(whole.rfind(event.text, 0), 0u) << event.text << "\nis not the start of\n"
                                                      << whole;
        } else {
            EXPECT_EQ(event.text, whole);
        }
    }
};

TEST_F(RunEvents, ApplyThatCreatedQueuesLeavesOneInformationEventWithItsLines)
{
    std::vector<WineEvent> events;
    std::string report = run_trellis("-apply", 0, &events);
    ASSERT_TRUE(one_event(events, "trace", 100)) << report;
    expect_event_text(events[0], report);
    EXPECT_EQ(events[0].text.rfind("trellis ", 0), 0u) << events[0].text;
    EXPECT_NE(events[0].text.find("\tZY_Clash\tZYreport\tcreated\tlocal batch queue\r\n"),
              std::string::npos)
        << events[0].text;
}

TEST_F(RunEvents, ApplyWithARefusedCreationLeavesAWarning)
{
    registry_set_dword(SETTINGS_KEY, "4:ZYmodel_builder", 5);
    std::vector<WineEvent> events;
    std::string report = run_trellis("-apply", 3, &events);
    ASSERT_TRUE(one_event(events, "warn", 101)) << report;
    expect_event_text(events[0], report);
}

TEST_F(RunEvents, ApplyThatCouldNotRunLeavesAnError)
{
    // Wine has no network: the project on NOSUCHNODE cannot be reached.
    std::vector<WineEvent> events;
    std::string report = run_trellis("-apply", 3, &events, "NOSUCHNODE");
    ASSERT_TRUE(one_event(events, "err", 102)) << report;
    expect_event_text(events[0], report);
}

// A question leaves no event, nor an -apply with nothing to do: only -sync
// says at every run that the workstation is in line.
TEST_F(RunEvents, NothingToDoListAndCheckLeaveNone)
{
    std::vector<WineEvent> events;
    run_trellis("-apply", 0, &events);
    for (const char *arguments : {"-apply", "-list", "-check"}) {
        SCOPED_TRACE(arguments);
        run_trellis(arguments, 0, &events);
        EXPECT_TRUE(events.empty()) << events[0].text;
    }
}

// -sync that moved a queue to its new node leaves its lines; a second
// -sync finds everything in line, ends with 0 and says so in an event of
// its own, so that a collector tells it from a workstation that never ran.
TEST_F(RunEvents, SyncThatReplacedAQueueLeavesItsLinesAndASecondSaysInLine)
{
    std::vector<WineEvent> events;
    run_trellis("-apply", 0, &events);
    scratch->write_file("project\\queue.lst",
                        "[ZY_Clash Queues]\r\nnode=\r\n\r\n[ZY_Model Queues]\r\nnode=PLOTSRV2\r\n");
    std::string report = run_trellis("-sync", 0, &events);
    ASSERT_TRUE(one_event(events, "trace", 100)) << report;
    expect_event_text(events[0], report);
    EXPECT_NE(events[0].text.find("\tZY_Model\tZYmodel_builder\treplaced\tpipe queue to PLOTSRV2"),
              std::string::npos)
        << events[0].text;
    report = run_trellis("-sync", 0, &events);
    ASSERT_TRUE(one_event(events, "trace", 103)) << report;
    expect_event_text(events[0], report);
}

// A queue that is worse than before (removed, and neither made anew nor
// made again as it was) makes the run's event an error.
TEST_F(RunEvents, SyncThatLostAQueueLeavesAnError)
{
    std::vector<WineEvent> events;
    run_trellis("-apply", 0, &events);
    scratch->write_file("project\\queue.lst",
                        "[ZY_Clash Queues]\r\nnode=\r\n\r\n[ZY_Model Queues]\r\nnode=PLOTSRV2\r\n");
    registry_set_dword(SETTINGS_KEY, "4:ZYmodel_builder", 87);
    std::string report = run_trellis("-sync", 3, &events);
    ASSERT_TRUE(one_event(events, "err", 102)) << report;
    EXPECT_NE(report.find("\tZY_Model\tZYmodel_builder\tnot replaced\t"), std::string::npos)
        << report;
    EXPECT_NE(messages.find("the queue is LOST"), std::string::npos) << messages;
}

// A replacement that a killed run left unfinished is finished by the next
// run, with an event of its own beside the run's.
TEST_F(RunEvents, AReplacementCutShortIsFinishedWithAnEventOfItsOwn)
{
    std::vector<WineEvent> events;
    run_trellis("-apply", 0, &events);
    user_detach(&user);
    end_program(&run);
    scratch->write_file("project\\queue.lst",
                        "[ZY_Clash Queues]\r\nnode=\r\n\r\n[ZY_Model Queues]\r\nnode=PLOTSRV2\r\n");
    registry_set_string(SETTINGS_KEY, "Exit After", "7:ZYmodel_builder");
    run_trellis("-sync", 99, &events);
    user_detach(&user);
    end_program(&run);

    std::string report = run_trellis("-apply", 0, &events);
    ASSERT_TRUE(one_event(events, "trace", 120)) << report;
    EXPECT_EQ(events[0].text.rfind("Replacements that an earlier run of trellis left "
                                   "unfinished:\r\nZYmodel_builder: finished: the old queue, a "
                                   "pipe queue to ZYmodel_builder@PLOTSRV, had been removed",
                                   0),
              0u)
        << events[0].text;
    EXPECT_NE(messages.find("\nNothing to do: every installed product has all its queues.\n"),
              std::string::npos)
        << messages;
}

// The dialog's creation pass leaves an event too, whoever ran it; its boxes
// are those of every run.
TEST_F(RunEvents, DialogCreationPassThatDidAllLeavesInformation)
{
    expect_dialog_pass_event(false, "trace", 110,
                             "ZYreport: created. It is a local batch queue.\r\n"
                             "ZYclash_server: created. It is a local batch queue.\r\n"
                             "ZYclash_checker: created. It is a local batch queue.");
}

TEST_F(RunEvents, DialogCreationPassWithARefusalLeavesItsReport)
{
    expect_dialog_pass_event(true, "warn", 111,
                             "ZYreport: created. It is a local batch queue.\r\n"
                             "ZYclash_server: could not be created (status 5: Access denied.).\r\n"
                             "ZYclash_checker: could not be created (status 5: Access denied.).");
}

// A pass that had nothing to do (a product that is not installed, picked
// through "Enable all for configuration") changed and failed nothing.
TEST_F(RunEvents, DialogCreationPassThatChangedNothingLeavesNone)
{
    size_t offset = log_end();
    HWND dialog = start_dialog();
    ASSERT_NE(dialog, nullptr);
    USER_DOES(click_control(&user, dialog, IDC_ENABLE_ALL));
    USER_DOES(click_control(&user, dialog, IDC_PRODUCT_DATA));
    USER_MEETS_BOX(click_control(&user, dialog, IDC_OK_BUTTON));
    EXPECT_BOX(MESSAGE_CAPTION, SAVE_QUESTION, IDNO);
    EXPECT_EXIT_CODE(0u);
    std::vector<WineEvent> events = events_after(offset);
    EXPECT_TRUE(events.empty()) << events[0].text;
}

// A save of queue.lst from the dialog, the change every workstation then
// follows, leaves an event of its own before the pass's: the file with the
// fingerprint -sync's stamp gives of it, and each product whose nodes
// changed, as read at start and as saved.
TEST_F(RunEvents, DialogSaveLeavesAnEventWithTheOldAndNewNodes)
{
    size_t offset = log_end();
    HWND dialog = start_dialog();
    ASSERT_NE(dialog, nullptr);
    USER_DOES(click_control(&user, dialog, IDC_PRODUCT_CLASH));
    USER_DOES(click_control(&user, dialog, IDC_REMOTE_NODE));
    USER_DOES(type_into_combo(&user, dialog, IDC_NODE_LIST, "SRV1"));
    USER_DOES(move_focus_on(&user, dialog));
    USER_MEETS_BOX(click_control(&user, dialog, IDC_OK_BUTTON));
    EXPECT_BOX(MESSAGE_CAPTION, SAVE_QUESTION, IDYES);
    EXPECT_EXIT_CODE(0u);
    std::vector<WineEvent> events = events_after(offset);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, "trace");
    EXPECT_EQ(events[0].id, 130u);
    std::string saved = read_file_bytes(queue_list);
    char crc[16];
    snprintf(crc, sizeof crc, "%08lX", (unsigned long)crc32_of(saved.data(), saved.size()));
    std::string begin = "queue.lst was saved from the dialog: " + queue_list + ", " +
                        std::to_string(saved.size()) + " bytes, CRC-32 " + crc +
                        "\r\nZY_Clash: every queue local -> every queue to SRV1\r\n";
    EXPECT_EQ(events[0].text.rfind(begin, 0), 0u) << events[0].text;
    EXPECT_EQ(events[1].id, 110u) << "then the pass's";
}

// Two -apply at once: the second waits for the first and then finds
// nothing to do; neither says it created what the other made. A slow
// service keeps the first at work while the second starts.
TEST_F(RunEvents, TwoApplyStartedTogetherTakeTurns)
{
    registry_set_dword(SETTINGS_KEY, "Call Delay", 100);
    std::string bin = scratch->path() + "bin\\";
    std::string trellis = install_trellis(built, bin, WITH_BOTH);
    ASSERT_FALSE(trellis.empty());
    size_t offset = log_end();
    ProgramRun runs[2];
    std::string outputs[2];
    for (int i = 0; i < 2; i++) {
        outputs[i] = scratch->path() + "report" + std::to_string(i) + ".txt";
        LaunchRequest request{trellis,
                              "-apply",
                              bin,
                              {{"PROJ_FILE", project},
                               {"PROJ_ADDR", computer_name()},
                               {"ENVIRONMENT", ""},
                               {"ZYN_UNC_FILES", ""}},
                              outputs[i]};
        DWORD error = 0;
        ASSERT_TRUE(launch_program(request, &runs[i], &error)) << error;
    }
    DWORD codes[2] = {};
    for (int i = 0; i < 2; i++)
        ASSERT_TRUE(wait_program_exit(&runs[i], 60000, &codes[i])) << "run " << i;
    std::string reports[2] = {text_of_file(outputs[0]), text_of_file(outputs[1])};
    for (int i = 0; i < 2; i++)
        end_program(&runs[i]);

    // Both end in line; the second waited and found nothing to do.
    EXPECT_EQ(codes[0], 0u) << reports[0] << reports[1];
    EXPECT_EQ(codes[1], 0u) << reports[0] << reports[1];
    int creator = reports[0].find("\tcreated\t") != std::string::npos ? 0 : 1;
    EXPECT_NE(reports[creator].find("ZY_Clash\tZYreport\tcreated\t"), std::string::npos)
        << reports[creator];
    EXPECT_EQ(reports[1 - creator].find("\tcreated\t"), std::string::npos) << reports[1 - creator];
    EXPECT_EQ(reports[creator].find("status 183"), std::string::npos) << reports[creator];
    std::vector<WineEvent> events = events_after(offset);
    EXPECT_TRUE(one_event(events, "trace", 100));
}

// -apply waits while another trellis holds the lock, and goes on once it
// is let go.
TEST_F(RunEvents, ApplyWaitsForTheLockAndThenWorks)
{
    ASSERT_NE(queue_lock(), nullptr);
    ASSERT_EQ(WaitForSingleObject(queue_lock(), 0), WAIT_OBJECT_0);
    start_trellis_for_project(built, "-apply", WITH_BOTH, project, computer_name());
    DWORD exit_code = 0;
    EXPECT_FALSE(wait_program_exit(&run, 3000, &exit_code)) << "ended with " << exit_code;
    EXPECT_EQ(describe_queues(service_queues()), "") << "worked while the lock was held";
    ReleaseMutex(queue_lock());
    EXPECT_EXIT_CODE(0u);
    EXPECT_TRUE(registry_key_exists(std::string(QUEUES_KEY) + "\\ZYreport"));
}

// A lock left by a run that ended without letting it go holds no one.
TEST_F(RunEvents, ALockLeftByAnEndedRunIsFree)
{
    ASSERT_NE(queue_lock(), nullptr);
    HANDLE thread = CreateThread(nullptr, 0, take_lock_and_end, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    std::vector<WineEvent> events;
    std::string report = run_trellis("-apply", 0, &events);
    EXPECT_NE(report.find("ZY_Clash\tZYreport\tcreated\t"), std::string::npos) << report;
}

// Something under the lock's name that is not trellis's lock: an object of
// another kind, or a mutex whose owner is not the administrators (on
// Windows, one that a user without administrator rights made; Wine lets
// this test give it any owner), held, so that a run that took it for the
// lock would wait its 120 seconds.
struct TakenName {
    const char *what;
    bool event;
    std::string reason;
};

const TakenName TAKEN_NAMES[] = {
    {"an event", true,
     "the queues' lock Global\\trellis-queues cannot be had (status 6: " +
         system_text(ERROR_INVALID_HANDLE) +
         "): its name is taken by an object that is not a mutex"},
    {"a mutex of someone else's", false,
     "the queues' lock Global\\trellis-queues cannot be had: the mutex of that name is not "
     "trellis's (the administrators do not own it)"},
};

HANDLE take_lock_name(const TakenName &taken)
{
    if (taken.event)
        return CreateEventW(nullptr, TRUE, FALSE, QUEUE_LOCK_NAME);
    HANDLE mutex = mutex_with_security(QUEUE_LOCK_NAME, L"O:WDD:(A;;GA;;;WD)");
    if (mutex != nullptr)
        WaitForSingleObject(mutex, INFINITE);
    return mutex;
}

// -apply, and -sync with it, never goes on without the lock: it changes
// nothing, says why, and leaves an error.
TEST_F(RunEvents, ApplyThatCannotHaveTheLockDoesNothingAndSaysWhy)
{
    for (const TakenName &taken : TAKEN_NAMES) {
        SCOPED_TRACE(taken.what);
        HANDLE squatter = take_lock_name(taken);
        ASSERT_NE(squatter, nullptr);
        std::vector<WineEvent> events;
        std::string report = run_trellis("-apply", 3, &events);
        user_detach(&user);
        end_program(&run);
        CloseHandle(squatter);
        std::string line = "Nothing was done: " + taken.reason + ".";
        EXPECT_EQ(unstamped(report), "product\tqueue\tresult\tdetail\n");
        EXPECT_EQ(messages_after_stamp(messages), line + "\n");
        ASSERT_TRUE(one_event(events, "err", 102)) << messages;
        expect_event_text(events[0], report);
        EXPECT_EQ(describe_queues(service_queues()), "");
    }
}

// The dialog's pass: queue.lst is saved as the user answered before it;
// then it creates nothing and says why.
TEST_F(RunEvents, DialogPassThatCannotHaveTheLockCreatesNothingAndSaysWhy)
{
    const TakenName &taken = TAKEN_NAMES[0];
    HANDLE squatter = take_lock_name(taken);
    ASSERT_NE(squatter, nullptr);
    size_t offset = log_end();
    HWND dialog = start_dialog();
    ASSERT_NE(dialog, nullptr);
    USER_DOES(click_control(&user, dialog, IDC_PRODUCT_CLASH));
    USER_MEETS_BOX(click_control(&user, dialog, IDC_OK_BUTTON));
    EXPECT_BOX(MESSAGE_CAPTION, SAVE_QUESTION, IDYES);
    std::string line = "The dialog's creation pass created no queue: " + taken.reason + ".";
    EXPECT_BOX(MESSAGE_CAPTION, line, IDOK);
    EXPECT_EXIT_CODE(3u);
    CloseHandle(squatter);
    // The save's event, then the pass's error.
    std::vector<WineEvent> events = events_after(offset);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type + " " + std::to_string(events[0].id), "trace 130");
    ASSERT_TRUE(one_event({events[1]}, "err", 112));
    EXPECT_EQ(events[1].text, line.substr(0, events[1].text.size()));
    EXPECT_EQ(describe_queues(service_queues()), "");
    EXPECT_NE(read_file_bytes(queue_list).find("[ZY_Clash Queues]"), std::string::npos);
}

}  // namespace
