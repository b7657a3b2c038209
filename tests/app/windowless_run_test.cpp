// The runs without windows in-process on a scratch workstation: -list's
// report row by row, -apply's refusal to create queues from a queue.lst it
// could not read and its one try of a shared queue, -check's plan, which is
// what -sync then does, the usage and the stamp that begins every row.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/exit_codes.h"
#include "app/missing_queue_apply.h"
#include "app/queue_sync.h"
#include "app/run_stamp.h"
#include "app/sync_check.h"
#include "app/usage_text.h"
#include "app/workstation_listing.h"
#include "batch/queue_key.h"
#include "common/system_calls.h"
#include "store/queue_list_snapshot.h"
#include "tests/support/scripted_user.h"
#include "tests/support/workstation_fixture.h"

namespace {

// "product<TAB>queue" of a queue line: its first and third fields.
std::string line_key(const std::string &line)
{
    // The second field, whether the product is installed, is left out, so the key stays the same
    // whatever that column says.
    size_t first_tab = line.find('\t');
    size_t second_tab = line.find('\t', first_tab + 1);
    size_t third_tab = line.find('\t', second_tab + 1);
    return line.substr(0, first_tab) + "\t" +
           line.substr(second_tab + 1, third_tab - second_tab - 1);
}

// ZYclash_checker has a line of its own, which goes before its section's empty node; ZY_Projec has
// no section, and its queues count as asked local.
const char QUEUE_LIST[] =
    "[ZY_Model Queues]\r\nnode=PLOTSRV\r\n[ZY_Clash Queues]\r\nnode=\r\nZYclash_checker=SRV9\r\n";

class WindowlessRun : public DialogWorkstationTest {
protected:
    // ZY_Clash, ZY_Model and ZY_Projec installed; queues of both
    // destination forms, a batch queue, and one whose node does not fit.
    void SetUp() override
    {
        DialogWorkstationTest::SetUp();
        install(PRODUCT_CLASH);
        install(PRODUCT_MODEL);
        install(PRODUCT_PROJEC);
        make_queue("ZYreport", "ZYreport@SRV1");
        make_queue("ZYclash_server");
        make_queue("ZYarchival", "\\\\ARCH1\\ZYarchival");
        // The node has 20 characters, one more than the 19 that fit, so the queue exists but its
        // destination cannot be told.
        make_queue("ZYmodel_builder", "\\\\AVERYLONGNODENAME123\\ZYmodel_builder");
    }

    // The queue lines by "product<TAB>queue".
    static std::map<std::string, std::string> queue_lines(const WorkstationListing &listing)
    {
        std::map<std::string, std::string> lines;
        for (int i = 0; i < listing.count; i++)
            lines[line_key(listing.lines[i])] = listing.lines[i];
        return lines;
    }
};

WorkstationListing listing;

}  // namespace

TEST_F(WindowlessRun, ListShowsEveryQueueBesideWhatQueueListAsks)
{
    project.write_file("queue.lst", QUEUE_LIST);
    EXPECT_EQ(list_workstation(1, &listing), 1);
    ASSERT_EQ(listing.count, 31);
    EXPECT_STREQ(LISTING_HEADER,
                 "product\tinstalled\tqueue\texists\tkind\tdestination\tqueue.lst node\tstate");

    std::map<std::string, std::string> lines = queue_lines(listing);
    EXPECT_EQ(lines.size(), 31u) << "one line per queue of each product";
    // queue.lst does not name ZY_Projec: it gives none of its queues a node,
    // and its own pipe queue is "unnamed"; ZYreport is judged under ZY_Clash.
    const char *expected[] = {
        "ZY_Clash\tyes\tZYreport\tyes\tpipe\tZYreport@SRV1\tlocal\tdiffers",
        "ZY_Clash\tyes\tZYclash_server\tyes\tbatch\tlocal\tlocal\tok",
        "ZY_Clash\tyes\tZYclash_checker\tno\t-\t-\tSRV9\tmissing",
        "ZY_Model\tyes\tZYmodel_builder\tyes\tunknown\tunknown: its destination "
        "\"\\\\AVERYLONGNODENAME123\\ZYmodel_builder\" names no node of at most 19 "
        "characters\tPLOTSRV\tunknown",
        "ZY_Projec\tyes\tZYarchival\tyes\tpipe\t\\\\ARCH1\\ZYarchival\t-\tunnamed",
        "ZY_Projec\tyes\tZYreport\tyes\tpipe\tZYreport@SRV1\t-\tdiffers",
        "ZY_Projec\tyes\tZYcopy_model\tno\t-\t-\t-\tmissing",
        "ZY_Report\tno\tZYreport\tyes\tpipe\tZYreport@SRV1\t-\t-",
        "ZYN2D\tno\tZYarchival\tyes\tpipe\t\\\\ARCH1\\ZYarchival\t-\t-",
        "ZY_Data\tno\tZYreference\tno\t-\t-\t-\t-",
    };
    for (const char *line : expected)
        EXPECT_EQ(lines[line_key(line)], line);
    // ZY_Clash, ZY_Model and ZY_Projec have 12 queues, ZYreport among them once.
    EXPECT_STREQ(listing.summary,
                 "summary: 11 queues of the installed products: 1 ok, 7 missing, 1 differs, "
                 "0 out of service, 1 unnamed, 1 unknown, 0 conflict");
}

TEST_F(WindowlessRun, ListWithoutAQueueListReadGivesNoNodes)
{
    const struct {
        const char *what;
        bool file;
        bool held_open;
        QueueListFound found;
    } cases[] = {
        {"no file", false, false, QUEUE_LIST_ABSENT},
        {"held open without sharing", true, true, QUEUE_LIST_UNREADABLE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(queue_list_path().c_str());
        if (c.file)
            project.write_file("queue.lst", QUEUE_LIST);
        HANDLE held = c.held_open ? CreateFileA(queue_list_path().c_str(), GENERIC_READ, 0, nullptr,
                                                OPEN_EXISTING, 0, nullptr)
                                  : INVALID_HANDLE_VALUE;
        list_workstation(1, &listing);
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        EXPECT_EQ(queue_list_seen.found, c.found);
        // Without a file read, the node column says nothing.
        EXPECT_EQ(queue_lines(listing)["ZY_Model\tZYmodel_builder"],
                  std::string("ZY_Model\tyes\tZYmodel_builder\tyes\tunknown\tunknown: its "
                              "destination \"\\\\AVERYLONGNODENAME123\\ZYmodel_builder\" names "
                              "no node of at most 19 characters\t-\tunknown"));
    }
}

TEST_F(WindowlessRun, ApplyCreatesNothingFromAQueueListItCouldNotRead)
{
    project.write_file("queue.lst", QUEUE_LIST);
    HANDLE held =
        CreateFileA(queue_list_path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    static WindowlessReport report;
    EXPECT_EQ(apply_missing_queues(&report), 3);
    CloseHandle(held);
    EXPECT_EQ(report.row_count, 0) << "no row";
    ASSERT_EQ(report.note_count, 1);
    EXPECT_EQ(report.event, EVENT_RUN_FAILED);
    std::string line = report.notes[0];
    std::string begin = "No queue was created: " + queue_list_path() + " could not be read: ";
    EXPECT_EQ(line.substr(0, begin.size()), begin) << line;
    // ZY_Clash's SRV9 queue would have become a local one.
    EXPECT_FALSE(queue_key_exists("ZYclash_checker"));
    EXPECT_EQ(read_file_bytes(queue_list_path()), QUEUE_LIST);
}

TEST_F(WindowlessRun, UsageIsABoxWhenStandardOutputIsNotRedirected)
{
    // As a GUI program started from Explorer or a shortcut: no output handle.
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
    show_usage();
    // Put back before the first check that can leave the test, so that later tests do not run
    // without an output handle.
    SetStdHandle(STD_OUTPUT_HANDLE, output);
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    const ShownBox &box = scripted_user_boxes()[0];
    EXPECT_EQ(box.caption, "ZYN Queue Creation");
    EXPECT_EQ(box.text, USAGE_TEXT);
    // No window of the program exists at this point, so the box has no owner.
    EXPECT_EQ(box.owner, nullptr);
}

namespace {

const char SETTINGS_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service\\Test Settings";

// The calls that reached the batch service and change a queue: all but the
// information query (12).
std::vector<std::string> changing_calls()
{
    std::vector<std::string> calls;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, KEY_QUERY_VALUE, &key) != 0)
        return calls;
    std::vector<char> data(65536, '\0');
    DWORD size = (DWORD)data.size() - 2;
    if (RegQueryValueExA(key, "Journal", nullptr, nullptr, (BYTE *)data.data(), &size) == 0) {
        for (const char *line = data.data(); *line != '\0'; line += strlen(line) + 1) {
            if (strncmp(line, "12 ", 3) != 0)
                calls.push_back(line);
        }
    }
    RegCloseKey(key);
    return calls;
}

// "product<TAB>queue<TAB>result" of each row of -apply or -sync; of -check,
// "product<TAB>queue<TAB>action".
std::vector<std::string> result_rows(const WindowlessReport &report)
{
    std::vector<std::string> rows;
    for (int i = 0; i < report.row_count; i++) {
        std::string row = report.rows[i];
        rows.push_back(row.substr(0, row.find('\t', row.find('\t', row.find('\t') + 1) + 1)));
    }
    return rows;
}

// -check's rows, each with the result its action has in -sync's row when
// done.
std::vector<std::string> check_rows_as_done(const WindowlessReport &report)
{
    const std::map<std::string, std::string> results = {
        {"create", "created"},
        {"replace", "replaced"},
        {"put in service", "put in service"},
        {"leave", "not replaced"},
    };
    std::vector<std::string> rows = result_rows(report);
    for (std::string &row : rows) {
        size_t action = row.rfind('\t') + 1;
        row = row.substr(0, action) + results.at(row.substr(action));
    }
    return rows;
}

WindowlessReport check_report;
WindowlessReport sync_report;

}  // namespace

// -check makes -sync's plan and changes nothing; -sync then does exactly its
// rows; what -sync cannot bring in line leaves -check at 3.
TEST_F(WindowlessRun, CheckShowsWhatSyncThenDoesAndChangesNothing)
{
    project.write_file("queue.lst", QUEUE_LIST);
    set_dword(SETTINGS_KEY, "Keep Journal", 1);
    EXPECT_EQ(check_queues(&check_report), EXIT_CHANGES_WAITING);
    EXPECT_TRUE(changing_calls().empty()) << changing_calls()[0];
    EXPECT_FALSE(queue_key_exists("ZYclash_checker"));
    EXPECT_EQ(check_report.event, EVENT_NONE);
    for (const char *row : {
             "ZY_Clash\tZYreport\treplace\tit is a pipe queue to ZYreport@SRV1, queue.lst asks "
             "for a local batch queue: -sync replaces it, and the jobs waiting in it are removed "
             "with it",
             "ZY_Clash\tZYclash_checker\tcreate\tmissing: -sync creates a pipe queue to SRV9",
             "ZY_Projec\tZYarchival\tleave\tqueue.lst does not name its product ZY_Projec (no "
             "line under [ZY_Projec Queues]), and an existing queue is only replaced as "
             "queue.lst asks",
         }) {
        bool found = false;
        for (int i = 0; i < check_report.row_count; i++)
            found = found || std::string(check_report.rows[i]) == row;
        EXPECT_TRUE(found) << row;
    }
    EXPECT_EQ(std::string(check_report.notes[check_report.note_count - 1]),
              "summary: 7 to create, 1 to replace, 0 to put in service, 2 to leave, 0 in "
              "conflict; -sync would change the workstation");

    EXPECT_EQ(sync_queues(&sync_report), EXIT_QUEUES_NOT_CREATED) << "two queues are left";
    EXPECT_EQ(result_rows(sync_report), check_rows_as_done(check_report));
    EXPECT_EQ(sync_report.event, EVENT_RUN_NOT_DONE);

    // What is left, -sync cannot change: the answer cannot be "in line".
    EXPECT_EQ(check_queues(&check_report), EXIT_QUEUES_NOT_CREATED);
    EXPECT_EQ(check_report.row_count, 2);
}

TEST_F(WindowlessRun, CheckAndSyncOfAWorkstationInLineEndWithZero)
{
    project.write_file("queue.lst",
                       "[ZY_Model Queues]\r\nnode=PLOTSRV\r\n[ZY_Clash Queues]\r\n"
                       "node=\r\n[ZY_Projec Queues]\r\nnode=\r\nZYarchival=ARCH1\r\n");
    delete_key("SOFTWARE\\Quorvantis\\Batch Service\\Queues\\ZYmodel_builder");
    EXPECT_EQ(sync_queues(&sync_report), EXIT_DONE);
    EXPECT_EQ(sync_report.event, EVENT_RUN_DONE);
    set_dword(SETTINGS_KEY, "Keep Journal", 1);

    EXPECT_EQ(check_queues(&check_report), EXIT_DONE);
    EXPECT_EQ(check_report.row_count, 0);
    // A second -sync finds it in line: 0, and an event of its own.
    EXPECT_EQ(sync_queues(&sync_report), EXIT_DONE);
    EXPECT_EQ(sync_report.row_count, 0);
    EXPECT_EQ(sync_report.event, EVENT_RUN_IN_LINE);
    EXPECT_EQ(std::string(sync_report.notes[sync_report.note_count - 1]),
              "summary: 0 created, 0 replaced, 0 put in service, 0 not done, 0 in conflict; "
              "the workstation is in line");
    EXPECT_TRUE(changing_calls().empty()) << changing_calls()[0];
}

TEST_F(WindowlessRun, CheckOfAQueueListItCannotReadEndsWithThree)
{
    project.write_file("queue.lst", QUEUE_LIST);
    HANDLE held =
        CreateFileA(queue_list_path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(check_queues(&check_report), EXIT_QUEUES_NOT_CREATED);
    CloseHandle(held);
    EXPECT_EQ(check_report.row_count, 0);
    ASSERT_EQ(check_report.note_count, 1);
    std::string begin = "Whether the workstation is in line cannot be known: " + queue_list_path() +
                        " could not be read: ";
    EXPECT_EQ(std::string(check_report.notes[0]).substr(0, begin.size()), begin);
}

namespace {

BOOL WINAPI named_ws07(LPSTR name, LPDWORD size)
{
    snprintf(name, *size, "WS07");
    *size = 4;
    return TRUE;
}

BOOL WINAPI no_name(LPSTR, LPDWORD)
{
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
}

}  // namespace

// Every row of a windowless run's table begins with the computer's name (a
// "-" when it cannot be had) and the run's time; the header with their
// column names.
TEST_F(WindowlessRun, RowsAreStampedWithTheComputerAndTheRunsTime)
{
    system_calls.get_computer_name = named_ws07;
    take_run_stamp();
    char line[128];
    stamped_row("ZY_Clash\tZYreport\tcreated\tlocal batch queue", line, sizeof line);
    std::string row = line;
    ASSERT_EQ(row.rfind("WS07\t", 0), 0u) << row;
    EXPECT_EQ(row.substr(5 + UTC_TIME_TEXT_SIZE - 1),
              "\tZY_Clash\tZYreport\tcreated\tlocal batch queue");
    EXPECT_EQ(row.substr(5, UTC_TIME_TEXT_SIZE - 1), run_stamp.time);
    EXPECT_EQ(row[5 + 10], 'T');
    EXPECT_EQ(row[5 + UTC_TIME_TEXT_SIZE - 2], 'Z');
    stamped_header(RESULT_HEADER, line, sizeof line);
    EXPECT_STREQ(line, "computer\ttime\tproduct\tqueue\tresult\tdetail");
    // A row too long for its line is cut, and the line stays terminated.
    char short_line[12];
    stamped_row("ZY_Clash\tZYreport", short_line, sizeof short_line);
    EXPECT_EQ(std::string(short_line), "WS07\t" + std::string(run_stamp.time).substr(0, 6));

    system_calls.get_computer_name = no_name;
    take_run_stamp();
    stamped_row("x", line, sizeof line);
    EXPECT_EQ(std::string(line).rfind("-\t", 0), 0u) << line;
}

// A missing queue that two lacking products share is tried once, under the
// first of them in the walk and with its node: a refusal there is what the
// run reports, and no later product makes the queue behind its back with a
// node of its own.
TEST_F(WindowlessRun, ApplyTriesASharedQueueOnceUnderItsFirstProduct)
{
    for (ProductCode code : {PRODUCT_CLASH, PRODUCT_MODEL, PRODUCT_PROJEC})
        make_all_queues(code);
    delete_key(std::string(QUEUE_KEY_PREFIX) + "ZYreport");
    project.write_file("queue.lst",
                       "[ZY_Clash Queues]\r\nnode=\r\n[ZY_Projec Queues]\r\nnode=\r\n"
                       "ZYreport=PROJSRV\r\n");
    set_dword("SOFTWARE\\Quorvantis\\Batch Service\\Test Settings", "4:ZYreport:once", 87);
    static WindowlessReport report;
    EXPECT_EQ(apply_missing_queues(&report), 3);

    ASSERT_EQ(report.row_count, 1);
    std::string row = report.rows[0];
    EXPECT_EQ(row.rfind("ZY_Clash\tZYreport\tnot created\tcould not be created (status 87: ", 0),
              0u)
        << row;
    int reported = 0;
    for (int i = 0; i < report.note_count; i++)
        reported += std::string(report.notes[i]).rfind("ZYreport: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(queue_key_exists("ZYreport"));

    // The next run makes it as its first product asks: a local queue.
    EXPECT_EQ(apply_missing_queues(&report), 0);
    ASSERT_EQ(report.row_count, 1);
    EXPECT_STREQ(report.rows[0], "ZY_Clash\tZYreport\tcreated\tlocal batch queue");
}

// A queue made as asked that the batch service then refuses to start is not
// in line: the run says so, and ends with 3.
TEST_F(WindowlessRun, ApplyWhoseNewQueueCannotBeStartedIsNotDone)
{
    for (ProductCode code : {PRODUCT_CLASH, PRODUCT_MODEL, PRODUCT_PROJEC})
        make_all_queues(code);
    delete_key(std::string(QUEUE_KEY_PREFIX) + "ZYreport");
    project.write_file("queue.lst",
                       "[ZY_Clash Queues]\r\nnode=\r\n[ZY_Projec Queues]\r\nnode=\r\n");
    set_dword(SETTINGS_KEY, "8:ZYreport:once", 5);
    EXPECT_EQ(apply_missing_queues(&sync_report), EXIT_QUEUES_NOT_CREATED);
    ASSERT_EQ(sync_report.row_count, 1);
    EXPECT_STREQ(sync_report.rows[0], "ZY_Clash\tZYreport\tcreated\tlocal batch queue");
    ASSERT_GE(sync_report.note_count, 2);
    EXPECT_EQ(std::string(sync_report.notes[sync_report.note_count - 2])
                  .rfind("ZYreport: created, but it could not be put in service: enabled and not "
                         "started (status 5: ",
                         0),
              0u)
        << sync_report.notes[sync_report.note_count - 2];
    EXPECT_STREQ(sync_report.notes[sync_report.note_count - 1],
                 "summary: 1 created, 0 replaced, 0 put in service, 0 not done, 0 in conflict; "
                 "not all done");
    EXPECT_EQ(sync_report.event, EVENT_RUN_NOT_DONE);
    EXPECT_TRUE(queue_key_exists("ZYreport"));
}

// A replacement whose old queue the batch service will not remove: when its
// waiting jobs were purged first, the queue is worse than before and the run
// an error; when the purge was refused too, nothing was lost and the run is
// only not done. ZYreport is replaced, the other queues are created.
TEST_F(WindowlessRun, SyncWhoseOldQueueIsNotRemovedIsAnErrorOnlyWhenItsJobsAreGone)
{
    const struct {
        const char *what;
        std::vector<const char *> refused;  // the calls for ZYreport the batch service refuses
        RunEventKind event;
    } cases[] = {
        {"the removal refused", {"7:ZYreport:once"}, EVENT_RUN_FAILED},
        {"the purge and the removal refused",
         {"6:ZYreport:once", "7:ZYreport:once"},
         EVENT_RUN_NOT_DONE},
    };
    project.write_file("queue.lst", QUEUE_LIST);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *queue : {"ZYreport", "ZYclash_checker"})
            delete_key(std::string(QUEUE_KEY_PREFIX) + queue);
        make_queue("ZYreport", "ZYreport@SRV1");
        for (const char *call : c.refused)
            set_dword(SETTINGS_KEY, call, 5);
        EXPECT_EQ(sync_queues(&sync_report), EXIT_QUEUES_NOT_CREATED);
        bool left = false;
        for (int i = 0; i < sync_report.row_count; i++)
            left =
                left ||
                std::string(sync_report.rows[i]).rfind("ZY_Clash\tZYreport\tnot replaced\t", 0) ==
                    0;
        EXPECT_TRUE(left);
        EXPECT_TRUE(queue_key_exists("ZYclash_checker"));
        EXPECT_EQ(sync_report.event, c.event);
    }
}

// A queue that queue.lst does not ask for is left as it is; a disabled one
// is put in service and still left: the workstation is not in line after
// either, and neither run is an error.
TEST_F(WindowlessRun, SyncPutsInServiceAQueueItLeavesAndIsNotInLine)
{
    project.write_file("queue.lst",
                       "[ZY_Model Queues]\r\nnode=PLOTSRV\r\n[ZY_Clash Queues]\r\n"
                       "node=\r\n[ZY_Projec Queues]\r\nnode=\r\nZYarchival=ARCH1\r\n");
    delete_key(std::string(QUEUE_KEY_PREFIX) + "ZYmodel_builder");
    ASSERT_EQ(sync_queues(&sync_report), EXIT_DONE);
    project.write_file("queue.lst",
                       "[ZY_Model Queues]\r\nnode=PLOTSRV\r\n[ZY_Clash Queues]\r\nnode=\r\n");
    EXPECT_EQ(sync_queues(&sync_report), EXIT_QUEUES_NOT_CREATED);
    ASSERT_EQ(sync_report.row_count, 1);
    EXPECT_EQ(std::string(sync_report.rows[0]).rfind("ZY_Projec\tZYarchival\tnot replaced\t", 0),
              0u)
        << sync_report.rows[0];
    EXPECT_EQ(sync_report.event, EVENT_RUN_NOT_DONE);

    set_dword(std::string(QUEUE_KEY_PREFIX) + "ZYarchival", "Enabled", 0);

    EXPECT_EQ(sync_queues(&sync_report), EXIT_QUEUES_NOT_CREATED);
    ASSERT_EQ(sync_report.row_count, 1);
    std::string row = sync_report.rows[0];
    EXPECT_EQ(row.rfind("ZY_Projec\tZYarchival\tput in service\t", 0), 0u) << row;
    EXPECT_NE(row.find("; it was disabled; not replaced: queue.lst does not name its product "
                       "ZY_Projec"),
              std::string::npos)
        << row;
    EXPECT_STREQ(sync_report.notes[sync_report.note_count - 1],
                 "summary: 0 created, 0 replaced, 1 put in service, 0 not done, 0 in conflict; "
                 "the workstation is not in line");
    EXPECT_EQ(sync_report.event, EVENT_RUN_NOT_DONE);
}

// -apply makes each missing queue with the node queue.lst gives that queue,
// not its product's first one.
TEST_F(WindowlessRun, ApplyMakesAMissingQueueWithItsOwnNode)
{
    project.write_file("queue.lst", QUEUE_LIST);
    EXPECT_EQ(apply_missing_queues(&sync_report), EXIT_DONE);
    bool found = false;
    for (int i = 0; i < sync_report.row_count; i++)
        found = found || std::string(sync_report.rows[i]) ==
                             "ZY_Clash\tZYclash_checker\tcreated\tpipe "
                             "queue to SRV9";
    EXPECT_TRUE(found);
}
