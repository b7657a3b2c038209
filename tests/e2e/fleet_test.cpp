// trellis.exe as a log-on script or a software-distribution job runs it:
// -list, -apply and -? with standard output redirected to a file. Each
// scenario looks at the report written, the exit code, the windows seen
// (none), the batch service's queues, the calls that reached the service
// (its journal) and the bytes of queue.lst.
#include <cstring>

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

// Matches whole lines only. The newline put before the text lets its first line match as well, and
// the one after the line keeps "service\tpresent" from matching a line that goes on after
// "present". A last line without a newline is not found.
bool has_line(const std::string &text, const std::string &line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// Fixture for runs without a user at the screen: it adds the report file, the journal and a
// ready-made workstation to the project fixture.
class FleetRun : public ProjectWorkstationTest {
protected:
    void SetUp() override
    {
        ProjectWorkstationTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before scratch is used.
        if (HasFatalFailure())
            return;
        // Set before any start, because run_trellis reads the report back from this path.
        output_file = scratch->path() + "report.txt";
        // The checks that a call was not made rest on this: with no journal kept, journal()
        // returns an empty list and they would pass without proving anything.
        registry_set_dword(SETTINGS_KEY, "Keep Journal", 1);
    }

    // Like the sample workstation: three products, two of their queues
    // made, the project's queue.lst.
    void sample_like_workstation()
    {
        install(CLASH);
        install(MODEL);
        install(PROJEC);
        // Both queues already stand as QUEUE_LIST asks, one on ARCH1 and one local, so a listing
        // calls them ok and the other queues of the three products missing.
        registry_add_queue("ZYarchival", KIND_PIPE, "\\\\ARCH1\\ZYarchival");
        registry_add_queue("ZYcreate_model", KIND_BATCH, interpreter_entry());
        // A scenario that needs other nodes writes its own queue.lst over this one afterwards.
        scratch->write_file("project\\queue.lst", QUEUE_LIST);
    }

    // trellis.exe started from its own directory as a script starts it,
    // to its end; the report it wrote.
    std::string run_trellis(const std::string &arguments, DWORD exit_code,
                            const std::string &project_address = computer_name(),
                            int libraries = WITH_BOTH)
    {
        // The address decides how the project is found: this machine's name by default, an unknown
        // node to make the mount fail, or an empty string to leave the project to the control
        // file.
        start_trellis_for_project(built, arguments, libraries, project, project_address);
        // The exit code comes first because the report is complete only when the program has
        // ended.
        EXPECT_EXIT_CODE(exit_code);
        // The message is built only when the check fails, so windows_seen[0] is not touched while
        // the list is empty.
        EXPECT_TRUE(windows_seen.empty()) << "a window: " << windows_seen[0];
        return text_of_file(output_file);
    }

    // The calls that reached the batch service, "<ordinal> <queue> <status>".
    std::vector<std::string> journal()
    {
        std::vector<std::string> lines;
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, KEY_QUERY_VALUE, &key) != 0)
            return lines;
        std::vector<char> data(65536, '\0');
        // Two bytes of the zeroed buffer are held back, so the data ends in two NULs even if the
        // stored value lacks them, and the loop below stops. A value of more than 65534 bytes
        // makes the query fail, which gives an empty list.
        DWORD size = (DWORD)data.size() - 2;
        if (RegQueryValueExA(key, "Journal", nullptr, nullptr, (BYTE *)data.data(), &size) == 0) {
            // The value is a run of NUL-ended strings closed by an empty one. "4 ZYreport 0" has
            // 12 characters, so a step of 13 lands on the next string or on the closing NUL.
            for (const char *line = data.data(); *line != '\0'; line += strlen(line) + 1)
                lines.push_back(line);
        }
        RegCloseKey(key);
        return lines;
    }
    // The scenarios use ordinal 4 for the call that creates a queue and 7 for the one that removes
    // it. The space added to the ordinal keeps "4" from matching a line that starts with "40", and
    // rfind from position 0 looks at the start of the line only.
    bool journal_has_ordinal(const char *ordinal)
    {
        std::string prefix = std::string(ordinal) + " ";
        for (const std::string &line : journal()) {
            if (line.rfind(prefix, 0) == 0)
                return true;
        }
        return false;
    }
    // Whether a call of this ordinal reached the service for this queue.
    bool journal_has_call(const char *ordinal, const char *queue)
    {
        // The space after the queue name makes the name match whole, not as the beginning of a
        // longer one.
        std::string prefix = std::string(ordinal) + " " + queue + " ";
        for (const std::string &line : journal()) {
            if (line.rfind(prefix, 0) == 0)
                return true;
        }
        return false;
    }
    void forget_journal()
    {
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, KEY_SET_VALUE, &key) != 0)
            return;
        // Only the recorded calls go; "Keep Journal" and any planted refusal under the same key
        // stay in force for the next run.
        RegDeleteValueA(key, "Journal");
        RegCloseKey(key);
    }
};

TEST_F(FleetRun, ListReportsTheWorkstationAndChangesNothing)
{
    sample_like_workstation();
    std::string before = describe_queues(service_queues());
    std::string report = run_trellis("-list", 0);

    EXPECT_EQ(report.rfind("service\tpresent\nqueue.lst\tread\t" + queue_list +
                               "\t-\n"
                               "product\tinstalled\tqueue\texists\tkind\tdestination\tqueue.lst "
                               "node\tstate\n",
                           0),
              0u)
        << report;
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

TEST_F(FleetRun, ListSaysWhichQueuesDifferFromQueueList)
{
    sample_like_workstation();
    // queue.lst now asks ZYarchival for ARCH2; ZYmodel_builder is on
    // PLOTSRV in the other destination form and another case.
    const char moved[] =
        "[ZY_Model Queues]\r\nnode=PLOTSRV\r\n\r\n"
        "[ZY_Projec Queues]\r\nnode=\r\nZYarchival=ARCH2\r\n";
    scratch->write_file("project\\queue.lst", moved);
    registry_add_queue("ZYmodel_builder", KIND_PIPE, "ZYmodel_builder@plotsrv");
    std::string report = run_trellis("-list", 0);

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

TEST_F(FleetRun, ListAsAScriptWritesItOpensNoWindow)
{
    // From cmd, "trellis.exe -list > r.txt" hands trellis "-list ".
    for (const char *option : {"-list ", " -list", "\"-LIST\"", "/list"}) {
        SCOPED_TRACE(option);
        std::string report = run_trellis(option, 0);
        EXPECT_EQ(report.rfind("service\tpresent\n", 0), 0u) << report;
        user_detach(&user);
        end_program(&run);
    }
}

TEST_F(FleetRun, ListWithoutJobvexAndWithoutQueuesSaysTheServiceIsUnusable)
{
    install(MODEL);
    std::string report = run_trellis("-list", 3, computer_name(), WITH_VELMORA2);
    EXPECT_NE(report.find("The batch service client library jobvex.dll could not be loaded"),
              std::string::npos)
        << report;
    EXPECT_TRUE(has_line(report, "service\tunusable")) << report;
    EXPECT_TRUE(has_line(report, "ZY_Model\tyes\tZYmodel_builder\tno\t-\t-\t-\tmissing")) << report;
}

// A script's mistake never opens a dialog that nobody sees: an option with
// further words, or a first word that starts as an option does and is none
// (an en dash in the ANSI code page for the hyphen among them), or "".
TEST_F(FleetRun, AMistypedOptionOrFurtherWordsWriteTheUsageAndEndWithFive)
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

TEST_F(FleetRun, ApplyCreatesOnlyTheMissingQueuesWithTheNodesOfQueueList)
{
    sample_like_workstation();
    // queue.lst now asks ZYarchival for ARCH2: the existing one stays.
    const char moved[] =
        "[ZY_Model Queues]\r\nnode=PLOTSRV\r\n\r\n"
        "[ZY_Projec Queues]\r\nnode=\r\nZYarchival=ARCH2\r\n";
    scratch->write_file("project\\queue.lst", moved);
    std::string report = run_trellis("-apply", 0);

    EXPECT_EQ(report.rfind("product\tqueue\tresult\tdetail\n", 0), 0u) << report;
    for (const char *line : {
             "ZY_Clash\tZYreport\tcreated\tlocal batch queue",
             "ZY_Model\tZYmodel_builder\tcreated\tpipe queue to PLOTSRV",
             "ZY_Projec\tZYcopy_model\tcreated\tlocal batch queue",
         })
        EXPECT_TRUE(has_line(report, line)) << line << "\nin:\n" << report;
    // The report names only queues that the pass acted on. ZYarchival exists, so -apply passes
    // over it in silence although its node differs from the file.
    EXPECT_EQ(report.find("ZYarchival"), std::string::npos) << report;
    EXPECT_EQ(report.find("These queues were not created as asked:"), std::string::npos);
    // Nine queues are new and two are the old ones. The new pipe queue has the name@node form,
    // while ZYarchival keeps the destination it was seeded with.
    EXPECT_QUEUES(
        batch_queue("ZY_TLprop"), pipe_queue("ZYarchival", "\\\\ARCH1\\ZYarchival"),
        batch_queue("ZYclash_checker"), batch_queue("ZYclash_server"), batch_queue("ZYcopy_model"),
        batch_queue("ZYcreate_model"), batch_queue("ZYdelete_model"),
        pipe_queue("ZYmodel_builder", "ZYmodel_builder@PLOTSRV"), batch_queue("ZYprojec_report"),
        batch_queue("ZYproject_data"), batch_queue("ZYreport"));
    EXPECT_FALSE(journal_has_ordinal("7")) << "no queue is ever removed";
    EXPECT_EQ(read_file_bytes(queue_list), moved);
}

TEST_F(FleetRun, ApplyWithARefusedCreationSaysWhyWithoutABox)
{
    sample_like_workstation();
    // The value's name gives the ordinal and the queue, its data the status to return: creating
    // ZYclash_server is refused with 5, access denied.
    registry_set_dword(SETTINGS_KEY, "4:ZYclash_server", 5);
    std::string report = run_trellis("-apply", 3);

    // The access warning and the pass's report, as the boxes would say them.
    EXPECT_NE(report.find("WARNING: KELVORA access error. \nYou do not have privileges to "
                          "manage queues. \nQueues cannot be Created\n"),
              std::string::npos)
        << report;
    EXPECT_NE(
        report.find("ZY_Clash\tZYclash_server\tnot created\tcould not be created (status 5: "),
        std::string::npos)
        << report;
    // The same refusal is told twice, as a line of the table with its product and again under the
    // heading by queue name alone.
    EXPECT_NE(report.find("\nThese queues were not created as asked:\nZYclash_server: could not "
                          "be created (status 5: "),
              std::string::npos)
        << report;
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

TEST_F(FleetRun, ApplyWithNothingToDoEndsWithFour)
{
    install(MODEL);
    // This is the one queue that ZY_Model needs, so the product is complete. -apply asks only
    // whether a queue exists, not whether it fits queue.lst.
    registry_add_queue("ZYmodel_builder", KIND_BATCH, interpreter_entry());
    std::string report = run_trellis("-apply", 4);
    EXPECT_EQ(report, "Nothing to do: every installed product has all its queues.\n");
    EXPECT_TRUE(journal().empty()) << "the batch service is not even asked";
}

// Where queue.lst is cannot be known: the suite's control file is there but
// cannot be opened, or the project's node cannot be reached (Wine has no
// network). Taking queue.lst's nodes as none would make every remote queue
// a local one, a mistake that stays; so -apply creates nothing and -list
// says why.
TEST_F(FleetRun, NothingIsMadeFromAQueueListThatCannotBeLocated)
{
    // The first two cases spoil the control file and leave the address empty; the third leaves the
    // file alone and names a node that cannot be reached. The fallback is the path that -list must
    // name for queue.lst, and no file may appear there.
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
        // A handle comes back only in the case that holds the file open; without it that case
        // would test nothing.
        ASSERT_EQ(held != INVALID_HANDLE_VALUE, c.held_open);

        std::string report = run_trellis("-apply", 3, c.address);
        user_detach(&user);
        end_program(&run);
        size_t said = report.find(
            "No queue was created: where queue.lst is cannot be known, so its "
            "nodes are not known: " +
            c.why);
        EXPECT_NE(said, std::string::npos) << report;
        // The text in then must stand on the same line as the reason, so it has to come before the
        // next newline. Where then is empty, find returns said itself and the check holds as soon
        // as the reason was found.
        EXPECT_LT(report.find(c.then, said), report.find('\n', said)) << report;
        EXPECT_EQ(report.find("product\tqueue\tresult"), std::string::npos) << report;
        // A mount is tried only when an address was given, so the mount failure must appear in the
        // third case and be absent from the first two.
        EXPECT_EQ(report.find("Mount failure: ") != std::string::npos, !c.address.empty())
            << report;

        // The same state that ends -apply with 3 ends -list with 0, since a listing can still say
        // what it does not know.
        report = run_trellis("-list", 0, c.address);
        user_detach(&user);
        end_program(&run);
        said = report.find("\nqueue.lst\tunreadable\t" + c.fallback +
                           "\twhere queue.lst is cannot be known: " + c.why);
        EXPECT_NE(said, std::string::npos) << report;
        // The text searched for begins with a newline, so said points at the end of the line
        // before; the search for this line's end therefore starts one further on.
        EXPECT_LT(report.find(c.then, said), report.find('\n', said + 1)) << report;
        // Without queue.lst's nodes, the node column says nothing, and no
        // existing queue is judged.
        EXPECT_TRUE(has_line(report, "ZY_Model\tyes\tZYmodel_builder\tno\t-\t-\t-\tmissing"))
            << report;
        EXPECT_TRUE(has_line(
            report, "ZY_Projec\tyes\tZYarchival\tyes\tpipe\t\\\\ARCH1\\ZYarchival\t-\tunknown"))
            << report;

        // The handle stays open across both runs, so that each meets the same unreadable file, and
        // is closed before the next case sets up its own.
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        EXPECT_QUEUES(pipe_queue("ZYarchival", "\\\\ARCH1\\ZYarchival"),
                      batch_queue("ZYcreate_model"));
        EXPECT_FALSE(journal_has_ordinal("4"));
        EXPECT_EQ(read_file_bytes(queue_list), QUEUE_LIST);
        EXPECT_EQ(read_file_bytes(c.fallback), "<missing>");
    }
    // Clears away the directory that stood in the control file's place. The call fails without
    // effect if an ordinary file is there.
    RemoveDirectoryA(control.c_str());
}

// The project's plot server and archive moved: queue.lst now sends
// ZYmodel_builder to PLOTSRV (the workstation has it local) and ZYarchival
// to ARCH2 (it points at ARCH1). ZYcreate_model is already on SRV1, in the
// other destination form than trellis writes.
const char MOVED_QUEUE_LIST[] =
    "[ZY_Clash Queues]\r\nnode=\r\n\r\n[ZY_Model Queues]\r\nnode=PLOTSRV\r\n"
    "\r\n[ZY_Projec Queues]\r\nnode=\r\nZYarchival=ARCH2\r\n"
    "ZYcreate_model=SRV1\r\n";

TEST_F(FleetRun, SyncBringsTheQueuesInLineAndASecondRunFindsNothingToDo)
{
    install(CLASH);
    install(MODEL);
    install(PROJEC);
    registry_add_queue("ZYarchival", KIND_PIPE, "\\\\ARCH1\\ZYarchival");
    registry_add_queue("ZYmodel_builder", KIND_BATCH, interpreter_entry());
    registry_add_queue("ZYcreate_model", KIND_PIPE, "\\\\SRV1\\ZYcreate_model");
    scratch->write_file("project\\queue.lst", MOVED_QUEUE_LIST);
    std::string report = run_trellis("-sync", 0);

    EXPECT_EQ(report.rfind("product\tqueue\tresult\tdetail\n", 0), 0u) << report;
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
    EXPECT_EQ(report.find(PASS_HEADING), std::string::npos) << report;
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
    report = run_trellis("-sync", 4);
    EXPECT_EQ(report,
              "Nothing to do: every queue of the installed products is as queue.lst asks.\n");
    EXPECT_FALSE(journal_has_ordinal("4"));
    EXPECT_FALSE(journal_has_ordinal("7"));
    report = run_trellis("-list", 0);
    user_detach(&user);
    end_program(&run);
    EXPECT_EQ(report.find("\tdiffers\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("\tmissing\n"), std::string::npos) << report;
}

TEST_F(FleetRun, SyncRestoresAQueueWhoseReplacementIsRefused)
{
    sample_like_workstation();
    const char moved[] =
        "[ZY_Model Queues]\r\nnode=PLOTSRV\r\n\r\n"
        "[ZY_Projec Queues]\r\nnode=\r\nZYarchival=ARCH2\r\n";
    scratch->write_file("project\\queue.lst", moved);
    // With "once" only the first creation is refused. The old queue is removed, the new one to
    // ARCH2 fails with 87, and the second creation, which puts the old queue back, succeeds; a
    // lasting refusal would block that one too.
    registry_set_dword(SETTINGS_KEY, "4:ZYarchival:once", 87);
    std::string report = run_trellis("-sync", 3);

    size_t said = report.find(
        "\nZY_Projec\tZYarchival\tnot replaced\tcould not be created anew "
        "(status 87: ");
    EXPECT_NE(said, std::string::npos) << report;
    EXPECT_LT(report.find("restored as a pipe queue to \\\\ARCH1\\ZYarchival", said),
              report.find('\n', said + 1))
        << report;
    EXPECT_NE(report.find("\n" + std::string(PASS_HEADING) +
                          "\nZYarchival: could not be created "
                          "anew (status 87: "),
              std::string::npos)
        << report;
    // One failed replacement does not stop the pass: the other queues are still made, and only the
    // exit code of 3 and the summary tell of the failure.
    EXPECT_TRUE(has_line(report, "ZY_Model\tZYmodel_builder\tcreated\tpipe queue to PLOTSRV"))
        << report;
    EXPECT_TRUE(registry_key_exists(std::string(QUEUES_KEY) + "\\ZYarchival"));
    // That the key exists is not enough, as a queue of the wrong kind or to ARCH2 would have one
    // too. The destination must be back exactly as seeded, not rewritten as ZYarchival@ARCH1.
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
TEST_F(FleetRun, SyncChangesNoQueueOnAQueueListItCannotTrust)
{
    sample_like_workstation();
    // A share mode of 0 makes other attempts to open the file fail with a sharing violation for as
    // long as this handle is open.
    HANDLE held =
        CreateFileA(queue_list.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string report = run_trellis("-sync", 3);
    user_detach(&user);
    end_program(&run);
    // Closed only after the run, and before DeleteFileA below, which could not delete the file
    // while it is held this way.
    CloseHandle(held);
    EXPECT_EQ(report.rfind("No queue was created or replaced: " + queue_list +
                               " could not be read: " + system_text(ERROR_SHARING_VIOLATION),
                           0),
              0u)
        << report;
    EXPECT_FALSE(journal_has_ordinal("4"));
    EXPECT_FALSE(journal_has_ordinal("7"));
    EXPECT_QUEUES(pipe_queue("ZYarchival", "\\\\ARCH1\\ZYarchival"), batch_queue("ZYcreate_model"));

    DeleteFileA(queue_list.c_str());
    // With no file, unlike with an unreadable one, the pass goes ahead but holds back
    // replacements. It still ends with 3, because ZYarchival could not be judged.
    report = run_trellis("-sync", 3);
    EXPECT_NE(report.find("No queue is replaced: there is no queue.lst at " + queue_list +
                          ", and without it every pipe queue would be made a local one.\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\nZY_Projec\tZYarchival\tnot replaced\tthere is no queue.lst to give "
                          "its node"),
              std::string::npos)
        << report;
    // A missing queue has nothing to lose, so it is created, and as a local one since no file
    // gives it a node.
    EXPECT_TRUE(has_line(report, "ZY_Model\tZYmodel_builder\tcreated\tlocal batch queue"))
        << report;
    // Only removal is ruled out here; creation calls are expected in this run.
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
TEST_F(FleetRun, ListShowsQueuesOutOfServiceAndUnnamedAndSyncMendsOnlyTheFirst)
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

    std::string report = run_trellis("-list", 0);
    user_detach(&user);
    end_program(&run);
    for (const char *line : {
             "ZY_Model\tyes\tZYmodel_builder\tyes\tpipe\t\\\\PLOTSRV\\ZYmodel_builder\t-\tunnamed",
             "ZY_Projec\tyes\tZYcreate_model\tyes\tbatch\tlocal\tlocal\tout of service: disabled",
             "ZY_Projec\tyes\tZYarchival\tyes\tpipe\t\\\\ARCH1\\ZYarchival\tARCH1\tout of "
             "service: stopped",
         })
        EXPECT_TRUE(has_line(report, line)) << line << "\nin:\n" << report;

    forget_journal();
    report = run_trellis("-sync", 3);
    user_detach(&user);
    end_program(&run);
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
    report = run_trellis("-sync", 3);
    user_detach(&user);
    end_program(&run);
    EXPECT_TRUE(has_line(report,
                         "ZY_Projec\tZYarchival\tput in service\tenabled and started; "
                         "it was stopped"))
        << report;
    EXPECT_EQ(report.find("ZYcreate_model"), std::string::npos) << report;
    report = run_trellis("-list", 0);
    EXPECT_EQ(report.find("out of service"), std::string::npos) << report;
    EXPECT_TRUE(has_line(report,
                         "ZY_Model\tyes\tZYmodel_builder\tyes\tpipe\t\\\\PLOTSRV\\"
                         "ZYmodel_builder\t-\tunnamed"))
        << report;
    EXPECT_EQ(read_file_bytes(queue_list), cut_short);
}

// -apply on a workstation that lacks no queue still says that jobvex.dll
// cannot be used: nothing could have been created there.
TEST_F(FleetRun, ApplyWithNothingMissingSaysJobvexIsUnusable)
{
    install(MODEL);
    registry_add_queue("ZYmodel_builder", KIND_BATCH, interpreter_entry());
    scratch->write_file("project\\queue.lst", QUEUE_LIST);
    std::string report = run_trellis("-apply", 3, computer_name(), WITH_VELMORA2);
    EXPECT_NE(report.find("The batch service client library jobvex.dll could not be loaded"),
              std::string::npos)
        << report;
    EXPECT_TRUE(has_line(report,
                         "Every installed product has all its queues, but jobvex.dll "
                         "could not be used: no queue can be created, replaced or put in "
                         "service on this workstation."))
        << report;
}

// Without jobvex.dll nothing can be seen or made: the run says so and ends
// with 3, whether or not the pass reached the service.
TEST_F(FleetRun, ApplyAndSyncWithoutJobvexEndWithThreeAndSayWhy)
{
    install(MODEL);
    install(CLASH);
    registry_add_queue("ZYmodel_builder", KIND_BATCH, interpreter_entry());
    scratch->write_file("project\\queue.lst", QUEUE_LIST);
    for (const char *option : {"-apply", "-sync"}) {
        SCOPED_TRACE(option);
        std::string report = run_trellis(option, 3, computer_name(), WITH_VELMORA2);
        user_detach(&user);
        end_program(&run);
        EXPECT_NE(report.find("The batch service client library jobvex.dll could not be loaded"),
                  std::string::npos)
            << report;
        // ZYmodel_builder is seeded and ZY_Clash has no queues, so ZY_Clash is the product whose
        // lines must show the failure.
        EXPECT_NE(report.find("ZY_Clash\tZYreport\tnot created\t"), std::string::npos) << report;
        // The tab in front keeps this from matching "not created", where a space stands before the
        // word.
        EXPECT_EQ(report.find("\tcreated\t"), std::string::npos) << report;
    }
}

TEST_F(FleetRun, UsageListsTheOptionsAndTheExitCodes)
{
    for (const char *option : {"-?", "/?", "-h"}) {
        SCOPED_TRACE(option);
        // Usage that was asked for ends with 0; the same text after a wrong command line ends with
        // 5.
        std::string usage = run_trellis(option, 0);
        EXPECT_EQ(usage.rfind("Usage: trellis.exe [-q | -list | -apply | -sync | -?]\n", 0), 0u)
            << usage;
        // The newline in front of each part demands that it begin a line, so a mention inside a
        // sentence does not count.
        for (const char *part : {"\n-list: ", "\n-apply: ", "\n-sync: ", "\nExit codes:\n",
                                 "\n4: nothing to do", "\n5: an option followed by"})
            EXPECT_NE(usage.find(part), std::string::npos) << part;
        user_detach(&user);
        end_program(&run);
    }
}

}  // namespace
