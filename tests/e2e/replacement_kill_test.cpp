// A replacement cut short: -sync replaces a local ZYmodel_builder by a pipe
// queue to PLOTSRV, and the process is killed right after one of the
// replacement's calls (the stand-in's "Exit After"). The next run, in
// another mode, finishes it first: after it the queue exists, old or new,
// in service, and no record of the replacement is left.
#include <cstring>

#include "app/run_lock.h"
#include "tests/e2e/workstation_test.h"

namespace {

const char SETTINGS_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service\\Test Settings";
const char RECORD_KEY[] = "SOFTWARE\\Quorvantis\\trellis\\Replacements\\ZYmodel_builder";
const char REPLACEMENTS_KEY[] = "SOFTWARE\\Quorvantis\\trellis\\Replacements";
const char QUEUE_LIST[] = "[ZY_Model Queues]\r\nnode=PLOTSRV\r\n";
const char HEADING[] = "Replacements that an earlier run of trellis left unfinished:";
// The exit code of a run the stand-in ended.
const DWORD KILLED = 99;

DWORD queue_value(const char *name)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    std::string key = std::string(QUEUES_KEY) + "\\ZYmodel_builder";
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS)
        return 0xFFFFFFFF;
    return value;
}

// Whether another run could take the queues' lock now.
bool queue_lock_free()
{
    HANDLE lock = CreateMutexW(nullptr, FALSE, QUEUE_LOCK_NAME);
    if (lock == nullptr)
        return false;
    bool free = WaitForSingleObject(lock, 0) == WAIT_OBJECT_0;
    if (free)
        ReleaseMutex(lock);
    CloseHandle(lock);
    return free;
}

class ReplacementKill : public ScriptedRunTest {
protected:
    void SetUp() override
    {
        ScriptedRunTest::SetUp();
        if (HasFatalFailure())
            return;
        install(MODEL);
        scratch->write_file("project\\queue.lst", QUEUE_LIST);
    }

    // The workstation before the replacement: ZYmodel_builder local, in
    // service; no record.
    void old_queue_only()
    {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(QUEUES_KEY) + "\\ZYmodel_builder").c_str());
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, RECORD_KEY);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, REPLACEMENTS_KEY);
        registry_add_queue("ZYmodel_builder", KIND_BATCH, interpreter_entry());
    }

    // trellis.exe run as a script runs it, to its end; its messages (the
    // table is in table).
    std::string run_trellis(const std::string &arguments, DWORD exit_code)
    {
        start_trellis_for_project(built, arguments, WITH_BOTH, project, computer_name());
        EXPECT_EXIT_CODE(exit_code);
        table = text_of_file(output_file);
        std::string messages = text_of_file(error_file);
        user_detach(&user);
        end_program(&run);
        return messages;
    }

    std::string table;

    // -sync killed right after the call of this ordinal for ZYmodel_builder:
    // from the first removal call on, the record is there, whole.
    void sync_killed_after(int ordinal)
    {
        registry_set_string(SETTINGS_KEY, "Exit After",
                            std::to_string(ordinal) + ":ZYmodel_builder");
        run_trellis("-sync", KILLED);
        EXPECT_EQ(RegGetValueA(HKEY_LOCAL_MACHINE, SETTINGS_KEY, "Exit After", RRF_RT_ANY, nullptr,
                               nullptr, nullptr),
                  ERROR_FILE_NOT_FOUND)
            << "the kill did not happen";
        DWORD complete = 0;
        DWORD size = sizeof complete;
        EXPECT_EQ(RegGetValueA(HKEY_LOCAL_MACHINE, RECORD_KEY, "Complete", RRF_RT_REG_DWORD,
                               nullptr, &complete, &size),
                  ERROR_SUCCESS)
            << "no record after the kill";
        EXPECT_EQ(complete, 1u);
    }

    // The queue exists as the new pipe queue or the old local one, enabled
    // and started, and nothing of the record is left.
    void expect_queue_in_service(bool replaced)
    {
        if (replaced)
            EXPECT_QUEUES(pipe_queue("ZYmodel_builder", "ZYmodel_builder@PLOTSRV"));
        else
            EXPECT_QUEUES(batch_queue("ZYmodel_builder"));
        EXPECT_EQ(queue_value("Enabled"), 1u);
        EXPECT_EQ(queue_value("Started"), 1u);
        EXPECT_FALSE(registry_key_exists(RECORD_KEY));
        EXPECT_FALSE(registry_key_exists(REPLACEMENTS_KEY));
    }
};

const std::string OLD_QUEUE = "the old queue, a local batch queue (";
const std::string NEW_QUEUE = "a pipe queue to PLOTSRV";

// What the next run says it did, by where the first was killed: before the
// removal (7) the old queue is still there; after it, the new one is made
// or already there.
std::string finishing_line(int killed_after)
{
    const std::string removed = "), had been removed, and the jobs waiting in it with it; ";
    if (killed_after == 23 || killed_after == 6)
        return "ZYmodel_builder: not replaced: " + OLD_QUEUE + interpreter_entry() +
               "), had not been removed yet; it is put back in service (enabled and started as "
               "it was), and the jobs that were waiting in it may have been removed. It was to "
               "become " +
               NEW_QUEUE + ".";
    if (killed_after == 7)
        return "ZYmodel_builder: finished: " + OLD_QUEUE + interpreter_entry() + removed +
               "the new one, " + NEW_QUEUE + ", was created now and put in service.";
    return "ZYmodel_builder: finished: " + OLD_QUEUE + interpreter_entry() + removed +
           "the new one, " + NEW_QUEUE + ", had been created, and is put in service now.";
}

const int KILL_POINTS[] = {23, 6, 7, 4, 22, 8};

TEST_F(ReplacementKill, AfterEveryCallTheNextSyncOrApplyLeavesTheQueueInService)
{
    for (const char *next : {"-sync", "-apply"}) {
        for (int ordinal : KILL_POINTS) {
            SCOPED_TRACE(std::string(next) + " after a kill after " + std::to_string(ordinal));
            old_queue_only();
            sync_killed_after(ordinal);

            // Both end with 0: the finishing changed a queue, and -sync
            // replaces the old queue that was put back. What was finished
            // comes first among the messages, the run's summary last.
            std::string messages = run_trellis(next, 0);
            std::string own = messages_after_stamp(messages);
            EXPECT_EQ(own.rfind(std::string(HEADING) + "\n" + finishing_line(ordinal) + "\n", 0),
                      0u)
                << messages;
            std::string last = own.substr(own.rfind('\n', own.size() - 2) + 1);
            EXPECT_EQ(last.rfind("summary: ", 0), 0u) << messages;
            bool before_removal = ordinal == 23 || ordinal == 6;
            expect_queue_in_service(std::strcmp(next, "-sync") == 0 || !before_removal);
        }
    }
}

// -list changes nothing: it only says that a replacement is unfinished.
TEST_F(ReplacementKill, ListOnlyTellsOfTheUnfinishedReplacement)
{
    old_queue_only();
    sync_killed_after(7);
    const std::string unfinished =
        "replacement ZYmodel_builder unfinished: to become " + NEW_QUEUE +
        ", was a local batch queue (" + interpreter_entry() +
        "); the next -apply, -sync or dialog finishes it, unless a run is replacing it now\n";
    std::string messages = run_trellis("-list", 0);
    EXPECT_EQ(messages_after_stamp(messages).rfind(unfinished, 0), 0u) << messages;
    EXPECT_EQ(table.find("replacement"), std::string::npos) << "not a row:\n" << table;
    EXPECT_QUEUES();
    EXPECT_TRUE(registry_key_exists(RECORD_KEY));

    // -check tells of it the same way, and ends with 1: -sync would finish it.
    messages = run_trellis("-check", 1);
    EXPECT_EQ(messages_after_stamp(messages).rfind(unfinished, 0), 0u) << messages;
    EXPECT_QUEUES();
    EXPECT_TRUE(registry_key_exists(RECORD_KEY));

    run_trellis("-sync", 0);
    expect_queue_in_service(true);
    messages = run_trellis("-list", 0);
    EXPECT_EQ(messages.find("replacement "), std::string::npos) << messages;
}

// The dialog finishes it before it opens, and shows what it did once the
// lock is free; quiet mode then finds nothing lacking.
TEST_F(ReplacementKill, TheDialogFinishesItFirstAndSaysSoInABox)
{
    for (int ordinal : {7, 23}) {
        SCOPED_TRACE(ordinal);
        old_queue_only();
        sync_killed_after(ordinal);
        output_file.clear();
        start_trellis_for_project(built, "-q", WITH_BOTH, project, computer_name());
        ASSERT_NE(wait_message_box(user, 20000), nullptr);
        EXPECT_TRUE(queue_lock_free()) << "the box waits while the lock is held";
        EXPECT_BOX(MESSAGE_CAPTION, std::string(HEADING) + "\n\n" + finishing_line(ordinal), IDOK);
        EXPECT_EXIT_CODE(0);
        user_detach(&user);
        end_program(&run);
        expect_queue_in_service(ordinal == 7);
        output_file = scratch->path() + "report.txt";
    }
}

// When the new queue cannot be made, the old one is made again from the
// record, and the run says so and ends with 3.
TEST_F(ReplacementKill, TheOldQueueComesBackWhenTheNewCannotBeMade)
{
    old_queue_only();
    sync_killed_after(7);
    registry_set_dword(SETTINGS_KEY, "4:ZYmodel_builder:once", 87);
    std::string report = run_trellis("-apply", 3);
    EXPECT_NE(
        report.find("\nZYmodel_builder: not finished: the old queue had been removed, and the "
                    "jobs waiting in it with it; the new one, " +
                    NEW_QUEUE + ", could not be created (status 87: "),
        std::string::npos)
        << report;
    EXPECT_NE(report.find("the old one was made again as a local batch queue (" +
                          interpreter_entry() + ") (enabled and started as it was).\n"),
              std::string::npos)
        << report;
    expect_queue_in_service(false);
}

}  // namespace
