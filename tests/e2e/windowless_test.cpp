// trellis.exe as a log-on script or a software-distribution job runs it:
// -list, -apply, -sync, -check and -? with standard output and standard
// error redirected to files. Each scenario looks at the table written, the
// messages beside it, the exit code, the windows seen (none), the batch
// service's queues, the calls that reached the service (its journal) and
// the bytes of queue.lst.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/run_stamp_text.h"
#include "tests/e2e/workstation_test.h"
#include "tests/support/system_text.h"

namespace {

const char SETTINGS_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service\\Test Settings";

// The sample project's file: ZY_Model on PLOTSRV, ZYarchival on ARCH1.
const char QUEUE_LIST[] =
    "[ZY_Clash Queues]\r\nnode=\r\n\r\n[ZY_Model Queues]\r\nnode=PLOTSRV\r\n"
    "\r\n[ZY_Projec Queues]\r\nnode=\r\nZYarchival=ARCH1\r\n";

const char PASS_HEADING[] = "These queues were not created as asked:";
const char JOBS_REMOVED[] = "the jobs waiting in it were removed with it";

bool has_line(const std::string &text, const std::string &line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

const char LIST_HEADER[] =
    "product\tinstalled\tqueue\texists\tkind\tdestination\tqueue.lst node\tstate\n";
const char REPORT_HEADER[] = "product\tqueue\tresult\tdetail\n";
const char CHECK_HEADER[] = "product\tqueue\taction\twhy\n";

// The messages hold the line of the queue.lst read: its path, the number and
// CRC-32 of these bytes, and its last write as a time in UTC.
::testing::AssertionResult says_read(const std::string &messages, const std::string &path,
                                     const std::string &bytes)
{
    std::string begin =
        "\nqueue.lst: read " + path + ", " + std::to_string(bytes.size()) + " bytes, last written ";
    char crc[32];
    snprintf(crc, sizeof crc, ", CRC-32 %08lX\n",
             (unsigned long)crc32_of(bytes.data(), bytes.size()));
    size_t at = messages.find(begin);
    if (at == std::string::npos)
        return ::testing::AssertionFailure() << "no \"" << begin << "\" in:\n" << messages;
    std::string rest = messages.substr(at + begin.size());
    std::string when = rest.substr(0, 24);
    if (!utc_time_text(when) || rest.compare(24, strlen(crc), crc) != 0)
        return ::testing::AssertionFailure() << "not \"<time>" << crc << "\": " << rest;
    return ::testing::AssertionSuccess();
}

// The project's plot server and archive moved: queue.lst now sends
// ZYmodel_builder to PLOTSRV (the workstation has it local) and ZYarchival
// to ARCH2 (it points at ARCH1). ZYcreate_model is already on SRV1, in the
// other destination form than trellis writes.
const char MOVED_QUEUE_LIST[] =
    "[ZY_Clash Queues]\r\nnode=\r\n\r\n[ZY_Model Queues]\r\nnode=PLOTSRV\r\n"
    "\r\n[ZY_Projec Queues]\r\nnode=\r\nZYarchival=ARCH2\r\n"
    "ZYcreate_model=SRV1\r\n";

class WindowlessRun : public ScriptedRunTest {
protected:
    void SetUp() override
    {
        ScriptedRunTest::SetUp();
        if (HasFatalFailure())
            return;
        keep_journal();
    }

    // The three products' queues as they were before the servers moved,
    // and queue.lst as it is now (MOVED_QUEUE_LIST).
    void moved_servers_workstation()
    {
        install(CLASH);
        install(MODEL);
        install(PROJEC);
        registry_add_queue("ZYarchival", KIND_PIPE, "\\\\ARCH1\\ZYarchival");
        registry_add_queue("ZYmodel_builder", KIND_BATCH, interpreter_entry());
        registry_add_queue("ZYcreate_model", KIND_PIPE, "\\\\SRV1\\ZYcreate_model");
        scratch->write_file("project\\queue.lst", MOVED_QUEUE_LIST);
    }

    // Like the sample workstation: three products, two of their queues
    // made, the project's queue.lst.
    void sample_like_workstation()
    {
        install(CLASH);
        install(MODEL);
        install(PROJEC);
        registry_add_queue("ZYarchival", KIND_PIPE, "\\\\ARCH1\\ZYarchival");
        registry_add_queue("ZYcreate_model", KIND_BATCH, interpreter_entry());
        scratch->write_file("project\\queue.lst", QUEUE_LIST);
    }

    // trellis.exe started from its own directory as a script starts it,
    // to its end; the table it wrote on standard output, and its standard
    // error in messages.
    std::string run_trellis(const std::string &arguments, DWORD exit_code,
                            const std::string &project_address = computer_name(),
                            int libraries = WITH_BOTH)
    {
        start_trellis_for_project(built, arguments, libraries, project, project_address);
        EXPECT_EXIT_CODE(exit_code);
        EXPECT_TRUE(windows_seen.empty()) << "a window: " << windows_seen[0];
        messages = text_of_file(error_file);
        return text_of_file(output_file);
    }
    // The run, ended and let go, for the next one.
    std::string run_and_end(const std::string &arguments, DWORD exit_code,
                            const std::string &project_address = computer_name(),
                            int libraries = WITH_BOTH)
    {
        std::string table = run_trellis(arguments, exit_code, project_address, libraries);
        user_detach(&user);
        end_program(&run);
        return table;
    }
    // Whether a call that changes a queue reached the service.
    bool journal_has_change()
    {
        for (const char *ordinal : {"4", "22", "8", "23", "6", "7"}) {
            if (journal_has_ordinal(ordinal))
                return true;
        }
        return false;
    }

    std::string messages;
};

TEST_F(WindowlessRun, ListReportsTheWorkstationAndChangesNothing)
{
    sample_like_workstation();
    std::string before = describe_queues(service_queues());
    std::string table = run_trellis("-list", 0);
    std::string report = unstamped(table);

    // One table, its header first; the rest is on standard error.
    EXPECT_EQ(report.rfind(LIST_HEADER, 0), 0u) << table;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1 + 31) << report;
    EXPECT_EQ(messages.rfind("trellis ", 0), 0u) << messages;
    EXPECT_NE(messages.find(" -list on " + computer_name() + " at "), std::string::npos)
        << messages;
    EXPECT_TRUE(has_line(messages, "service: present")) << messages;
    EXPECT_TRUE(says_read(messages, queue_list, QUEUE_LIST));
    EXPECT_TRUE(has_line(messages, "code page: " + std::to_string(GetACP()) + " (ANSI)"))
        << messages;
    // ZYreport, which ZY_Clash and ZY_Projec share, counted once.
    EXPECT_TRUE(has_line(messages,
                         "summary: 11 queues of the installed products: 2 ok, 9 "
                         "missing, 0 differs, 0 out of service, 0 unnamed, 0 "
                         "unknown, 0 conflict"))
        << messages;
    for (const char *line : {
             "ZY_Clash\tyes\tZYreport\tno\t-\t-\tlocal\tmissing",
             "ZY_Model\tyes\tZYmodel_builder\tno\t-\t-\tPLOTSRV\tmissing",
             "ZY_Projec\tyes\tZYcreate_model\tyes\tbatch\tlocal\tlocal\tok",
             "ZY_Projec\tyes\tZYarchival\tyes\tpipe\t\\\\ARCH1\\ZYarchival\tARCH1\tok",
             // Products queue.lst does not name are given no node.
             "ZYN2D\tno\tZYarchival\tyes\tpipe\t\\\\ARCH1\\ZYarchival\t-\t-",
             "ZY_Draw\tno\tZYplot\tno\t-\t-\t-\t-",
         })
        EXPECT_TRUE(has_line(report, line)) << line << "\nin:\n" << report;
    EXPECT_EQ(describe_queues(service_queues()), before);
    EXPECT_EQ(read_file_bytes(queue_list), QUEUE_LIST);
    EXPECT_FALSE(journal_has_ordinal("4"));
    EXPECT_FALSE(journal_has_ordinal("7"));
}

TEST_F(WindowlessRun, ListSaysWhichQueuesDifferFromQueueList)
{
    sample_like_workstation();
    // queue.lst now asks ZYarchival for ARCH2; ZYmodel_builder is on
    // PLOTSRV in the other destination form and another case.
    const char moved[] =
        "[ZY_Model Queues]\r\nnode=PLOTSRV\r\n\r\n"
        "[ZY_Projec Queues]\r\nnode=\r\nZYarchival=ARCH2\r\n";
    scratch->write_file("project\\queue.lst", moved);
    registry_add_queue("ZYmodel_builder", KIND_PIPE, "ZYmodel_builder@plotsrv");
    std::string report = unstamped(run_trellis("-list", 0));

    for (const char *line : {
             "ZY_Clash\tyes\tZYreport\tno\t-\t-\t-\tmissing",
             "ZY_Model\tyes\tZYmodel_builder\tyes\tpipe\tZYmodel_builder@plotsrv\tPLOTSRV\tok",
             "ZY_Projec\tyes\tZYcreate_model\tyes\tbatch\tlocal\tlocal\tok",
             "ZY_Projec\tyes\tZYarchival\tyes\tpipe\t\\\\ARCH1\\ZYarchival\tARCH2\tdiffers",
             "ZYN2D\tno\tZYarchival\tyes\tpipe\t\\\\ARCH1\\ZYarchival\t-\t-",
         })
        EXPECT_TRUE(has_line(report, line)) << line << "\nin:\n" << report;
    EXPECT_FALSE(journal_has_ordinal("4"));
    EXPECT_FALSE(journal_has_ordinal("7"));
}

TEST_F(WindowlessRun, ListAsAScriptWritesItOpensNoWindow)
{
    // From cmd, "trellis.exe -list > r.txt" hands trellis "-list ".
    for (const char *option : {"-list ", " -list", "\"-LIST\"", "/list"}) {
        SCOPED_TRACE(option);
        std::string report = unstamped(run_trellis(option, 0));
        EXPECT_EQ(report.rfind(LIST_HEADER, 0), 0u) << report;
        user_detach(&user);
        end_program(&run);
    }
}

TEST_F(WindowlessRun, ListWithoutJobvexAndWithoutQueuesSaysTheServiceIsUnusable)
{
    install(MODEL);
    std::string report = unstamped(run_trellis("-list", 3, computer_name(), WITH_VELMORA2));
    // The box's text is among the messages, never in the table.
    EXPECT_NE(messages.find("The batch service client library jobvex.dll could not be loaded"),
              std::string::npos)
        << messages;
    EXPECT_TRUE(has_line(messages, "service: unusable")) << messages;
    EXPECT_EQ(report.rfind(LIST_HEADER, 0), 0u) << report;
    EXPECT_TRUE(has_line(report, "ZY_Model\tyes\tZYmodel_builder\tno\t-\t-\t-\tmissing")) << report;
}

// A script's mistake never opens a dialog that nobody sees: an option with
// further words, or a first word that starts as an option does and is none
// (an en dash in the ANSI code page for the hyphen among them), or "".
TEST_F(WindowlessRun, AMistypedOptionOrFurtherWordsWriteTheUsageAndEndWithFive)
{
    sample_like_workstation();
    for (const char *command :
         {"-list extra", "-apply -q", "-? \"\"", "--sync", "/lst", "-sync:", "\"\"", "\x96sync"}) {
        SCOPED_TRACE(command);
        std::string usage = run_trellis(command, 5);
        EXPECT_EQ(usage.rfind("Usage: trellis.exe ", 0), 0u) << usage;
        user_detach(&user);
        end_program(&run);
    }
    EXPECT_TRUE(journal().empty()) << "nothing else is done";
    EXPECT_QUEUES(pipe_queue("ZYarchival", "\\\\ARCH1\\ZYarchival"), batch_queue("ZYcreate_model"));
}

TEST_F(WindowlessRun, ApplyCreatesOnlyTheMissingQueuesWithTheNodesOfQueueList)
{
    sample_like_workstation();
    // queue.lst now asks ZYarchival for ARCH2: the existing one stays.
    const char moved[] =
        "[ZY_Model Queues]\r\nnode=PLOTSRV\r\n\r\n"
        "[ZY_Projec Queues]\r\nnode=\r\nZYarchival=ARCH2\r\n";
    scratch->write_file("project\\queue.lst", moved);
    std::string report = unstamped(run_trellis("-apply", 0));

    EXPECT_EQ(report.rfind(REPORT_HEADER, 0), 0u) << report;
    for (const char *line : {
             "ZY_Clash\tZYreport\tcreated\tlocal batch queue",
             "ZY_Model\tZYmodel_builder\tcreated\tpipe queue to PLOTSRV",
             "ZY_Projec\tZYcopy_model\tcreated\tlocal batch queue",
         })
        EXPECT_TRUE(has_line(report, line)) << line << "\nin:\n" << report;
    EXPECT_EQ(report.find("ZYarchival"), std::string::npos) << report;
    EXPECT_EQ(messages.find("These queues were not created as asked:"), std::string::npos);
    EXPECT_TRUE(has_line(messages,
                         "summary: 9 created, 0 replaced, 0 put in service, 0 not "
                         "done, 0 in conflict; all done"))
        << messages;
    EXPECT_QUEUES(
        batch_queue("ZY_TLprop"), pipe_queue("ZYarchival", "\\\\ARCH1\\ZYarchival"),
        batch_queue("ZYclash_checker"), batch_queue("ZYclash_server"), batch_queue("ZYcopy_model"),
        batch_queue("ZYcreate_model"), batch_queue("ZYdelete_model"),
        pipe_queue("ZYmodel_builder", "ZYmodel_builder@PLOTSRV"), batch_queue("ZYprojec_report"),
        batch_queue("ZYproject_data"), batch_queue("ZYreport"));
    EXPECT_FALSE(journal_has_ordinal("7")) << "no queue is ever removed";
    EXPECT_EQ(read_file_bytes(queue_list), moved);
}

TEST_F(WindowlessRun, ApplyWithARefusedCreationSaysWhyWithoutABox)
{
    sample_like_workstation();
    registry_set_dword(SETTINGS_KEY, "4:ZYclash_server", 5);
    std::string report = rows_of(run_trellis("-apply", 3));

    // The access warning and the pass's report, as the boxes would say them,
    // among the messages.
    EXPECT_NE(messages.find("WARNING: KELVORA access error. \nYou do not have privileges to "
                            "manage queues. \nQueues cannot be Created\n"),
              std::string::npos)
        << messages;
    EXPECT_NE(
        report.find("ZY_Clash\tZYclash_server\tnot created\tcould not be created (status 5: "),
        std::string::npos)
        << report;
    EXPECT_NE(messages.find("\nThese queues were not created as asked:\nZYclash_server: could not "
                            "be created (status 5: "),
              std::string::npos)
        << messages;
    // The refusal latches local queues for the rest of the run; pipe
    // queues are still created.
    EXPECT_NE(
        report.find("ZY_Clash\tZYclash_checker\tnot created\tcould not be created (status 5: "),
        std::string::npos)
        << report;
    EXPECT_TRUE(has_line(report, "ZY_Model\tZYmodel_builder\tcreated\tpipe queue to PLOTSRV"));
    EXPECT_FALSE(registry_key_exists(std::string(QUEUES_KEY) + "\\ZYclash_server"));
    EXPECT_TRUE(registry_key_exists(std::string(QUEUES_KEY) + "\\ZYmodel_builder"));
    EXPECT_FALSE(journal_has_ordinal("7"));
}

// The steady state of a deployed -apply is success: 0, the table's header
// alone, the reason beside it.
TEST_F(WindowlessRun, ApplyWithNothingToDoEndsWithZero)
{
    install(MODEL);
    registry_add_queue("ZYmodel_builder", KIND_BATCH, interpreter_entry());
    std::string report = unstamped(run_trellis("-apply", 0));
    EXPECT_EQ(report, REPORT_HEADER);
    EXPECT_TRUE(has_line(messages, "Nothing to do: every installed product has all its queues."))
        << messages;
    EXPECT_TRUE(has_line(messages, "queue.lst: not read in this run")) << messages;
    EXPECT_TRUE(journal().empty()) << "the batch service is not even asked";
}

// Where queue.lst is cannot be known: the suite's control file is there but
// cannot be opened, or the project's node cannot be reached (Wine has no
// network). Taking queue.lst's nodes as none would make every remote queue
// a local one, a mistake that stays; so -apply creates nothing and -list
// says why.
TEST_F(WindowlessRun, NothingIsMadeFromAQueueListThatCannotBeLocated)
{
    struct Case {
        const char *name;
        bool directory, held_open;
        std::string address;  // PROJ_ADDR; empty: the control file names the project
        std::string fallback;
        std::string why;
        std::string then;  // what the line says after why
    } cases[] = {
        {"control file held open without sharing", false, true, "",
         scratch->path() + "zy\\queue.lst",
         "the control file " + control +
             " could not be opened: " + system_text(ERROR_SHARING_VIOLATION),
         ""},
        {"a directory of the control file's name", true, false, "",
         scratch->path() + "zy\\queue.lst",
         "the control file " + control + " could not be opened: It is a directory, not a file.",
         ""},
        {"the project's node unreachable", false, false, "NOSUCHNODE",
         scratch->path() + "bin\\queue.lst",
         "the project directory " + project +
             " on NOSUCHNODE, named by PROJ_FILE and PROJ_ADDR, could not be mounted: ",
         "Error Mounting RemoteName=\\\\NOSUCHNODE\\"},
    };
    sample_like_workstation();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HANDLE held = unreadable_control_file(c.directory, c.held_open);
        ASSERT_EQ(held != INVALID_HANDLE_VALUE, c.held_open);

        std::string report = unstamped(run_and_end("-apply", 3, c.address));
        size_t said = messages.find(
            "No queue was created: where queue.lst is cannot be known, so its "
            "nodes are not known: " +
            c.why);
        EXPECT_NE(said, std::string::npos) << messages;
        EXPECT_LT(messages.find(c.then, said), messages.find('\n', said)) << messages;
        // The table is its header alone, the mount's failure beside it.
        EXPECT_EQ(report, REPORT_HEADER);
        EXPECT_EQ(messages.find("Mount failure: ") != std::string::npos, !c.address.empty())
            << messages;

        report = unstamped(run_and_end("-list", 0, c.address));
        said = messages.find("\nqueue.lst: unreadable " + c.fallback +
                             ": where queue.lst is cannot be known: " + c.why);
        EXPECT_NE(said, std::string::npos) << messages;
        EXPECT_LT(messages.find(c.then, said), messages.find('\n', said + 1)) << messages;
        EXPECT_EQ(report.rfind(LIST_HEADER, 0), 0u) << report;
        // Without queue.lst's nodes, the node column says nothing, and no
        // existing queue is judged.
        EXPECT_TRUE(has_line(report, "ZY_Model\tyes\tZYmodel_builder\tno\t-\t-\t-\tmissing"))
            << report;
        EXPECT_TRUE(has_line(
            report, "ZY_Projec\tyes\tZYarchival\tyes\tpipe\t\\\\ARCH1\\ZYarchival\t-\tunknown"))
            << report;

        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        EXPECT_QUEUES(pipe_queue("ZYarchival", "\\\\ARCH1\\ZYarchival"),
                      batch_queue("ZYcreate_model"));
        EXPECT_FALSE(journal_has_ordinal("4"));
        EXPECT_EQ(read_file_bytes(queue_list), QUEUE_LIST);
        EXPECT_EQ(read_file_bytes(c.fallback), "<missing>");
    }
    RemoveDirectoryA(control.c_str());
}

TEST_F(WindowlessRun, SyncBringsTheQueuesInLineAndASecondRunFindsNothingToDo)
{
    moved_servers_workstation();
    std::string report = unstamped(run_trellis("-sync", 0));

    EXPECT_EQ(report.rfind(REPORT_HEADER, 0), 0u) << report;
    for (std::string line : {
             std::string("ZY_Model\tZYmodel_builder\treplaced\tpipe queue to PLOTSRV, was a local "
                         "batch queue (") +
                 interpreter_entry() + "); " + JOBS_REMOVED,
             std::string("ZY_Projec\tZYarchival\treplaced\tpipe queue to ARCH2, was a pipe queue "
                         "to \\\\ARCH1\\ZYarchival; ") +
                 JOBS_REMOVED,
             std::string("ZY_Clash\tZYreport\tcreated\tlocal batch queue"),
             std::string("ZY_Projec\tZYcopy_model\tcreated\tlocal batch queue"),
         })
        EXPECT_TRUE(has_line(report, line)) << line << "\nin:\n" << report;
    EXPECT_EQ(report.find("ZYcreate_model"), std::string::npos) << report;
    EXPECT_EQ(messages.find(PASS_HEADING), std::string::npos) << messages;
    EXPECT_TRUE(says_read(messages, queue_list, MOVED_QUEUE_LIST));
    EXPECT_QUEUES(
        batch_queue("ZY_TLprop"), pipe_queue("ZYarchival", "ZYarchival@ARCH2"),
        batch_queue("ZYclash_checker"), batch_queue("ZYclash_server"), batch_queue("ZYcopy_model"),
        pipe_queue("ZYcreate_model", "\\\\SRV1\\ZYcreate_model"), batch_queue("ZYdelete_model"),
        pipe_queue("ZYmodel_builder", "ZYmodel_builder@PLOTSRV"), batch_queue("ZYprojec_report"),
        batch_queue("ZYproject_data"), batch_queue("ZYreport"));
    EXPECT_FALSE(journal_has_call("7", "ZYcreate_model")) << "a queue in line is never removed";
    EXPECT_FALSE(journal_has_call("4", "ZYcreate_model"));
    EXPECT_EQ(read_file_bytes(queue_list), MOVED_QUEUE_LIST);

    user_detach(&user);
    end_program(&run);
    forget_journal();
    // The steady state of a scheduled -sync is success.
    report = unstamped(run_trellis("-sync", 0));
    EXPECT_EQ(report, REPORT_HEADER);
    EXPECT_TRUE(has_line(messages,
                         "Nothing to do: every queue of the installed products is as queue.lst "
                         "asks."))
        << messages;
    EXPECT_TRUE(has_line(messages,
                         "summary: 0 created, 0 replaced, 0 put in service, 0 not "
                         "done, 0 in conflict; the workstation is in line"))
        << messages;
    EXPECT_FALSE(journal_has_ordinal("4"));
    EXPECT_FALSE(journal_has_ordinal("7"));
    user_detach(&user);
    end_program(&run);
    report = unstamped(run_and_end("-list", 0));
    EXPECT_EQ(report.find("\tdiffers\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("\tmissing\n"), std::string::npos) << report;
}

TEST_F(WindowlessRun, SyncRestoresAQueueWhoseReplacementIsRefused)
{
    sample_like_workstation();
    const char moved[] =
        "[ZY_Model Queues]\r\nnode=PLOTSRV\r\n\r\n"
        "[ZY_Projec Queues]\r\nnode=\r\nZYarchival=ARCH2\r\n";
    scratch->write_file("project\\queue.lst", moved);
    registry_set_dword(SETTINGS_KEY, "4:ZYarchival:once", 87);
    std::string report = "\n" + rows_of(run_trellis("-sync", 3));

    size_t said = report.find(
        "\nZY_Projec\tZYarchival\tnot replaced\tcould not be created anew "
        "(status 87: ");
    EXPECT_NE(said, std::string::npos) << report;
    EXPECT_LT(report.find("restored as a pipe queue to \\\\ARCH1\\ZYarchival", said),
              report.find('\n', said + 1))
        << report;
    EXPECT_NE(messages.find("\n" + std::string(PASS_HEADING) +
                            "\nZYarchival: could not be created "
                            "anew (status 87: "),
              std::string::npos)
        << messages;
    EXPECT_TRUE(has_line(report, "ZY_Model\tZYmodel_builder\tcreated\tpipe queue to PLOTSRV"))
        << report;
    EXPECT_TRUE(registry_key_exists(std::string(QUEUES_KEY) + "\\ZYarchival"));
    bool restored = false;
    for (const ServiceQueue &queue : service_queues()) {
        if (queue.name == "ZYarchival")
            restored = queue.kind == KIND_PIPE && queue.destination == "\\\\ARCH1\\ZYarchival";
    }
    EXPECT_TRUE(restored) << describe_queues(service_queues());
}

// Nothing is created or replaced from a queue.lst that cannot be read, and
// with no queue.lst at all nothing is replaced: every pipe queue would
// differ from the local queue that no file means.
TEST_F(WindowlessRun, SyncChangesNoQueueOnAQueueListItCannotTrust)
{
    sample_like_workstation();
    HANDLE held =
        CreateFileA(queue_list.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string report = unstamped(run_and_end("-sync", 3));
    CloseHandle(held);
    EXPECT_TRUE(
        has_line(messages, "No queue was created or replaced: " + queue_list +
                               " could not be read: " + system_text(ERROR_SHARING_VIOLATION)))
        << messages;
    EXPECT_EQ(report, REPORT_HEADER);
    EXPECT_FALSE(journal_has_ordinal("4"));
    EXPECT_FALSE(journal_has_ordinal("7"));
    EXPECT_QUEUES(pipe_queue("ZYarchival", "\\\\ARCH1\\ZYarchival"), batch_queue("ZYcreate_model"));

    DeleteFileA(queue_list.c_str());
    report = unstamped(run_trellis("-sync", 3));
    EXPECT_TRUE(has_line(messages, "queue.lst: absent " + queue_list + ": no file at that path"))
        << messages;
    EXPECT_TRUE(has_line(messages, "No queue is replaced: there is no queue.lst at " + queue_list +
                                       ", and without it every pipe queue would be made a local "
                                       "one."))
        << messages;
    EXPECT_NE(report.find("\nZY_Projec\tZYarchival\tnot replaced\tthere is no queue.lst to give "
                          "its node"),
              std::string::npos)
        << report;
    EXPECT_TRUE(has_line(report, "ZY_Model\tZYmodel_builder\tcreated\tlocal batch queue"))
        << report;
    EXPECT_FALSE(journal_has_ordinal("7"));
    EXPECT_TRUE(registry_key_exists(std::string(QUEUES_KEY) + "\\ZYmodel_builder"));
    EXPECT_EQ(read_file_bytes(queue_list), "<missing>");
}

DWORD queue_dword(const char *queue, const char *name)
{
    std::string key = std::string(QUEUES_KEY) + "\\" + queue;
    DWORD value = 0xFFFFFFFF;
    DWORD size = sizeof value;
    RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

// A queue left disabled or stopped (a run killed between its creation and
// the calls that put it in service, or one refused once) is no longer "ok":
// -sync puts it back. queue.lst's ZY_Model section is a header alone, as a
// file cut short after it: it names nothing, so ZY_Model's pipe queue is
// left as it is, not made the local queue that no line means.
TEST_F(WindowlessRun, ListShowsQueuesOutOfServiceAndUnnamedAndSyncMendsOnlyTheFirst)
{
    install(CLASH);
    install(MODEL);
    install(PROJEC);
    const char cut_short[] =
        "[ZY_Clash Queues]\r\nnode=\r\n\r\n[ZY_Projec Queues]\r\nnode=\r\nZYarchival=ARCH1\r\n"
        "\r\n[ZY_Model Queues]\r\n";
    scratch->write_file("project\\queue.lst", cut_short);
    registry_add_queue("ZYmodel_builder", KIND_PIPE, "\\\\PLOTSRV\\ZYmodel_builder");
    registry_add_queue("ZYcreate_model", KIND_BATCH, interpreter_entry());
    registry_set_dword(std::string(QUEUES_KEY) + "\\ZYcreate_model", "Enabled", 0);
    registry_add_queue("ZYarchival", KIND_PIPE, "\\\\ARCH1\\ZYarchival");
    registry_set_dword(std::string(QUEUES_KEY) + "\\ZYarchival", "Started", 0);
    // Starting it again is refused once.
    registry_set_dword(SETTINGS_KEY, "8:ZYarchival:once", 5);

    std::string report = unstamped(run_and_end("-list", 0));
    for (const char *line : {
             "ZY_Model\tyes\tZYmodel_builder\tyes\tpipe\t\\\\PLOTSRV\\ZYmodel_builder\t-\tunnamed",
             "ZY_Projec\tyes\tZYcreate_model\tyes\tbatch\tlocal\tlocal\tout of service: disabled",
             "ZY_Projec\tyes\tZYarchival\tyes\tpipe\t\\\\ARCH1\\ZYarchival\tARCH1\tout of "
             "service: stopped",
         })
        EXPECT_TRUE(has_line(report, line)) << line << "\nin:\n" << report;

    forget_journal();
    report = unstamped(run_and_end("-sync", 3));
    for (std::string line : {
             std::string("ZY_Projec\tZYcreate_model\tput in service\tenabled and started; it was "
                         "disabled"),
             "ZY_Projec\tZYarchival\tnot put in service\tenabled and not started (status 5: " +
                 system_text(ERROR_ACCESS_DENIED) + "); it was stopped",
             std::string("ZY_Model\tZYmodel_builder\tnot replaced\tqueue.lst does not name its "
                         "product ZY_Model (no line under [ZY_Model Queues]), and an existing "
                         "queue is only replaced as queue.lst asks"),
             // A missing queue is still created as the file's format means.
             std::string("ZY_Clash\tZYreport\tcreated\tlocal batch queue"),
         })
        EXPECT_TRUE(has_line(report, line)) << line << "\nin:\n" << report;
    EXPECT_EQ(queue_dword("ZYcreate_model", "Enabled"), 1u);
    EXPECT_EQ(queue_dword("ZYarchival", "Started"), 0u);
    for (const char *queue : {"ZYmodel_builder", "ZYcreate_model", "ZYarchival"}) {
        SCOPED_TRACE(queue);
        EXPECT_FALSE(journal_has_call("23", queue)) << "nothing is removed";
        EXPECT_FALSE(journal_has_call("7", queue));
        EXPECT_FALSE(journal_has_call("4", queue));
    }
    EXPECT_FALSE(journal_has_call("22", "ZYmodel_builder"));

    // The refusal was once: the next run mends what is left of the first,
    // and again leaves the second.
    report = unstamped(run_and_end("-sync", 3));
    EXPECT_TRUE(has_line(report,
                         "ZY_Projec\tZYarchival\tput in service\tenabled and started; "
                         "it was stopped"))
        << report;
    EXPECT_EQ(report.find("ZYcreate_model"), std::string::npos) << report;
    report = unstamped(run_trellis("-list", 0));
    EXPECT_EQ(report.find("out of service"), std::string::npos) << report;
    EXPECT_TRUE(has_line(report,
                         "ZY_Model\tyes\tZYmodel_builder\tyes\tpipe\t\\\\PLOTSRV\\"
                         "ZYmodel_builder\t-\tunnamed"))
        << report;
    EXPECT_EQ(read_file_bytes(queue_list), cut_short);
}

// -apply on a workstation that lacks no queue still says that jobvex.dll
// cannot be used: nothing could have been created there.
TEST_F(WindowlessRun, ApplyWithNothingMissingSaysJobvexIsUnusable)
{
    install(MODEL);
    registry_add_queue("ZYmodel_builder", KIND_BATCH, interpreter_entry());
    scratch->write_file("project\\queue.lst", QUEUE_LIST);
    std::string report = unstamped(run_trellis("-apply", 3, computer_name(), WITH_VELMORA2));
    EXPECT_NE(messages.find("The batch service client library jobvex.dll could not be loaded"),
              std::string::npos)
        << messages;
    EXPECT_TRUE(has_line(messages,
                         "Every installed product has all its queues, but jobvex.dll "
                         "could not be used: no queue can be created, replaced or put in "
                         "service on this workstation."))
        << messages;
    EXPECT_EQ(report, REPORT_HEADER);
}

// Without jobvex.dll nothing can be seen or made: the run says so and ends
// with 3, whether or not the pass reached the service.
TEST_F(WindowlessRun, ApplyAndSyncWithoutJobvexEndWithThreeAndSayWhy)
{
    install(MODEL);
    install(CLASH);
    registry_add_queue("ZYmodel_builder", KIND_BATCH, interpreter_entry());
    scratch->write_file("project\\queue.lst", QUEUE_LIST);
    for (const char *option : {"-apply", "-sync"}) {
        SCOPED_TRACE(option);
        std::string report = unstamped(run_and_end(option, 3, computer_name(), WITH_VELMORA2));
        EXPECT_NE(messages.find("The batch service client library jobvex.dll could not be loaded"),
                  std::string::npos)
            << messages;
        EXPECT_NE(report.find("ZY_Clash\tZYreport\tnot created\t"), std::string::npos) << report;
        EXPECT_EQ(report.find("\tcreated\t"), std::string::npos) << report;
    }
}

// -check as a detection script runs it: 1 while -sync would change
// something, and nothing is changed; the -sync after it does exactly its
// rows; then 0. A queue -sync cannot bring in line, or a queue.lst that
// cannot be read, gives 3.
TEST_F(WindowlessRun, CheckSaysWhatSyncWouldDoEndsWithZeroOneOrThreeAndChangesNothing)
{
    moved_servers_workstation();
    registry_set_dword(std::string(QUEUES_KEY) + "\\ZYcreate_model", "Started", 0);
    std::string before = describe_queues(service_queues());

    for (const char *option : {"-check", "/check"}) {
        SCOPED_TRACE(option);
        std::string check = rows_of(run_and_end(option, 1));
        EXPECT_FALSE(journal_has_change()) << "-check changed a queue";
        EXPECT_EQ(describe_queues(service_queues()), before);
        for (std::string row : {
                 std::string("ZY_Model\tZYmodel_builder\treplace\tit is a local batch queue, "
                             "queue.lst asks for a pipe queue to PLOTSRV: -sync replaces it, and "
                             "the jobs waiting in it are removed with it"),
                 std::string("ZY_Projec\tZYcreate_model\tput in service\tit is stopped: -sync "
                             "enables and starts it"),
                 std::string("ZY_Clash\tZYreport\tcreate\tmissing: -sync creates a local batch "
                             "queue"),
             })
            EXPECT_TRUE(has_line(check, row)) << row << "\nin:\n" << check;
        EXPECT_TRUE(has_line(messages,
                             "summary: 8 to create, 2 to replace, 1 to put in service, 0 "
                             "to leave, 0 in conflict; -sync would change the "
                             "workstation"))
            << messages;
    }
    std::string check = rows_of(run_trellis("-check", 1));
    user_detach(&user);
    end_program(&run);

    // -sync then does the rows -check printed, in their order.
    std::string sync = rows_of(run_and_end("-sync", 0));
    auto done = [](std::string rows, bool checked) {
        const char *actions[][2] = {{"\tcreate\t", "\tcreated\t"},
                                    {"\treplace\t", "\treplaced\t"},
                                    {"\tput in service\t", "\tput in service\t"}};
        std::string kept;
        size_t at = 0;
        while (at < rows.size()) {
            size_t end = rows.find('\n', at);
            std::string row = rows.substr(at, end - at);
            at = end + 1;
            for (auto &action : actions) {
                size_t word = row.find(checked ? action[0] : action[1]);
                if (word != std::string::npos)
                    kept += row.substr(0, word) + action[1] + "\n";
            }
        }
        return kept;
    };
    EXPECT_EQ(done(sync, false), done(check, true)) << sync << "\n" << check;
    EXPECT_EQ(std::count(sync.begin(), sync.end(), '\n'),
              std::count(check.begin(), check.end(), '\n'));

    forget_journal();
    EXPECT_EQ(unstamped(run_and_end("-check", 0)), CHECK_HEADER);
    EXPECT_TRUE(has_line(messages,
                         "summary: 0 to create, 0 to replace, 0 to put in service, 0 "
                         "to leave, 0 in conflict; the workstation is in line"))
        << messages;

    // queue.lst's section of ZY_Model is a header alone: its pipe queue
    // cannot be judged, and -sync leaves it.
    scratch->write_file("project\\queue.lst",
                        "[ZY_Clash Queues]\r\nnode=\r\n\r\n[ZY_Projec "
                        "Queues]\r\nnode=\r\nZYarchival=ARCH2\r\n"
                        "ZYcreate_model=SRV1\r\n[ZY_Model Queues]\r\n");
    check = rows_of(run_and_end("-check", 3));
    EXPECT_TRUE(has_line(check,
                         "ZY_Model\tZYmodel_builder\tleave\tqueue.lst does not name its "
                         "product ZY_Model (no line under [ZY_Model Queues]), and an "
                         "existing queue is only replaced as queue.lst asks"))
        << check;

    HANDLE held =
        CreateFileA(queue_list.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(unstamped(run_and_end("-check", 3)), CHECK_HEADER);
    CloseHandle(held);
    EXPECT_TRUE(
        has_line(messages, "Whether the workstation is in line cannot be known: " + queue_list +
                               " could not be read: " + system_text(ERROR_SHARING_VIOLATION)))
        << messages;
    EXPECT_FALSE(journal_has_change());
}

// Two workstations' reports (here one workstation under two names, one after
// the other) are read as one table: the same header, every row naming its
// computer and its run's time.
TEST_F(WindowlessRun, ReportsOfTwoWorkstationsConcatenateIntoOneTable)
{
    sample_like_workstation();
    const std::string name_key =
        "System\\CurrentControlSet\\Control\\ComputerName\\"
        "ActiveComputerName";
    std::string own_name = computer_name();
    std::string tables[2];
    const char *names[2] = {"ZYNWS01", "ZYNWS02"};
    for (int i = 0; i < 2; i++) {
        ASSERT_TRUE(registry_set_string(name_key, "ComputerName", names[i]));
        tables[i] = run_and_end("-list", 0, names[i]);
    }
    registry_set_string(name_key, "ComputerName", own_name);
    ASSERT_EQ(computer_name(), own_name);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(unstamped(tables[i], names[i]).rfind(LIST_HEADER, 0), 0u) << tables[i];
    }
    size_t header_end = tables[0].find('\n');
    ASSERT_NE(header_end, std::string::npos);
    EXPECT_EQ(tables[1].substr(0, header_end + 1), tables[0].substr(0, header_end + 1));
    // Concatenated as a collector does, the second header dropped: one
    // table whose rows tell the workstations apart.
    std::string all = tables[0] + tables[1].substr(header_end + 1);
    size_t columns = std::count(all.begin(), all.begin() + header_end, '\t') + 1;
    int rows[2] = {};
    size_t at = header_end + 1;
    while (at < all.size()) {
        size_t end = all.find('\n', at);
        std::string row = all.substr(at, end - at);
        at = end + 1;
        EXPECT_EQ((size_t)std::count(row.begin(), row.end(), '\t') + 1, columns) << row;
        for (int i = 0; i < 2; i++)
            rows[i] += row.rfind(std::string(names[i]) + "\t", 0) == 0;
    }
    EXPECT_EQ(rows[0], 31);
    EXPECT_EQ(rows[1], 31);
}

// queue.lst gives the shared ZYreport another node under ZY_Projec than
// under ZY_Clash: -list says so under both, -sync makes it as the first of
// the walk asks, names that product, and ends with 3 until queue.lst
// gives it one node.
TEST_F(WindowlessRun, ASharedQueueWithTwoNodesIsAConflictAndSyncFollowsTheFirstProduct)
{
    install(CLASH);
    install(PROJEC);
    scratch->write_file("project\\queue.lst",
                        "[ZY_Clash Queues]\r\nnode=\r\nZYreport=SRV1\r\n"
                        "[ZY_Projec Queues]\r\nnode=\r\nZYreport=SRV2\r\n");
    std::string report = rows_of(run_and_end("-list", 0));
    for (const char *row : {
             "ZY_Clash\tyes\tZYreport\tno\t-\t-\tSRV1\tconflict: ZY_Clash SRV1, ZY_Projec SRV2 "
             "(by ZY_Clash's node: missing)",
             "ZY_Projec\tyes\tZYreport\tno\t-\t-\tSRV2\tconflict: ZY_Clash SRV1, ZY_Projec SRV2 "
             "(by ZY_Clash's node: missing)",
         })
        EXPECT_TRUE(has_line(report, row)) << row << "\nin:\n" << report;

    report = rows_of(run_and_end("-sync", 3));
    EXPECT_TRUE(has_line(report,
                         "ZY_Clash\tZYreport\tcreated\tpipe queue to SRV1; it follows "
                         "ZY_Clash's node: queue.lst gives ZY_Clash SRV1, ZY_Projec SRV2"))
        << report;
    EXPECT_TRUE(registry_key_exists(std::string(QUEUES_KEY) + "\\ZYreport"));

    // Now as ZY_Clash asks: -sync changes nothing, -check cannot say it is
    // in line.
    forget_journal();
    report = rows_of(run_and_end("-sync", 3));
    EXPECT_TRUE(has_line(report,
                         "ZY_Clash\tZYreport\tnot replaced\tit is as ZY_Clash's node "
                         "asks, the first the creation pass reaches, but queue.lst gives "
                         "ZY_Clash SRV1, ZY_Projec SRV2: it stays so until queue.lst gives "
                         "it one node"))
        << report;
    EXPECT_FALSE(journal_has_change());
    run_and_end("-check", 3);
}

// ">> sync.log 2>&1": both streams into one file, through one handle; every
// line arrives, the run's first line first and the summary last.
TEST_F(WindowlessRun, SyncWithBothStreamsInOneLogKeepsEveryLineInOrder)
{
    sample_like_workstation();
    error_file = output_file;
    std::string log = run_and_end("-sync", 0);
    EXPECT_EQ(log.rfind("trellis ", 0), 0u) << log;
    size_t header = log.find("\ncomputer\ttime\tproduct\tqueue\tresult\tdetail\n");
    size_t row = log.find("\tZY_Clash\tZYreport\tcreated\tlocal batch queue\n");
    size_t service = log.find("\nservice: present\n");
    size_t summary = log.find(
        "\nsummary: 9 created, 0 replaced, 0 put in service, 0 not done, 0 in "
        "conflict; the workstation is in line\n");
    EXPECT_NE(header, std::string::npos) << log;
    EXPECT_LT(header, row) << log;
    EXPECT_LT(row, service) << log;
    EXPECT_LT(service, summary) << log;
    EXPECT_NE(summary, std::string::npos) << log;
    EXPECT_EQ(summary + log.substr(summary).find('\n', 1) + 1, log.size()) << "summary last";
}

TEST_F(WindowlessRun, UsageListsTheOptionsAndTheExitCodes)
{
    for (const char *option : {"-?", "/?", "-h"}) {
        SCOPED_TRACE(option);
        std::string usage = run_trellis(option, 0);
        EXPECT_EQ(
            usage.rfind("Usage: trellis.exe [-q | -list | -apply | -sync | -check | -?]\n", 0), 0u)
            << usage;
        for (const char *part :
             {"\n-list: ", "\n-apply: ", "\n-sync: ", "\n-check (or /check): ", "\nExit codes:\n",
              "\n1: Cancel; -check: ", "\n4: quiet mode", "\n5: an option followed by"})
            EXPECT_NE(usage.find(part), std::string::npos) << part;
        user_detach(&user);
        end_program(&run);
    }
}

}  // namespace
