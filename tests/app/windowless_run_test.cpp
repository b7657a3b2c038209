// -list's report of a scratch workstation, line by line, and -apply's
// refusal to create queues from a queue.lst it could not read.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/missing_queue_apply.h"
#include "app/usage_text.h"
#include "app/workstation_listing.h"
#include "batch/queue_key.h"
#include "tests/support/scripted_user.h"
#include "tests/support/workstation_fixture.h"

namespace {

// "product<TAB>queue" of a queue line: its first and third fields.
std::string line_key(const std::string &line)
{
    size_t first_tab = line.find('\t');
    size_t second_tab = line.find('\t', first_tab + 1);
    size_t third_tab = line.find('\t', second_tab + 1);
    return line.substr(0, first_tab) + "\t" +
           line.substr(second_tab + 1, third_tab - second_tab - 1);
}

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
        make_queue("ZYmodel_builder", "\\\\AVERYLONGNODENAME123\\ZYmodel_builder");
    }

    // The queue lines by "product<TAB>queue".
    static std::map<std::string, std::string> queue_lines(const WorkstationListing &listing)
    {
        std::map<std::string, std::string> lines;
        for (int i = 3; i < listing.count; i++)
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
    ASSERT_EQ(listing.count, 3 + 31);
    EXPECT_STREQ(listing.lines[0], "service\tpresent");
    EXPECT_EQ(std::string(listing.lines[1]), "queue.lst\tread\t" + queue_list_path() + "\t-");
    EXPECT_STREQ(listing.lines[2],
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
}

TEST_F(WindowlessRun, ListSaysWhyNoQueueListWasRead)
{
    const struct {
        const char *what;
        bool file;
        bool held_open;
        const char *state;
    } cases[] = {
        {"no file", false, false, "absent"},
        {"held open without sharing", true, true, "unreadable"},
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
        std::string line = listing.lines[1];
        std::string begin = std::string("queue.lst\t") + c.state + "\t" + queue_list_path() + "\t";
        EXPECT_EQ(line.substr(0, begin.size()), begin);
        EXPECT_GT(line.size(), begin.size() + 1) << "a reason follows: " << line;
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
    static ApplyReport report;
    EXPECT_EQ(apply_missing_queues(&report), 3);
    CloseHandle(held);
    ASSERT_EQ(report.count, 1);
    std::string line = report.lines[0];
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
    SetStdHandle(STD_OUTPUT_HANDLE, output);
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    const ShownBox &box = scripted_user_boxes()[0];
    EXPECT_EQ(box.caption, "ZYN Queue Creation");
    EXPECT_EQ(box.text, USAGE_TEXT);
    EXPECT_EQ(box.owner, nullptr);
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
    static ApplyReport report;
    EXPECT_EQ(apply_missing_queues(&report), 3);

    std::vector<std::string> lines(report.lines, report.lines + report.count);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "product\tqueue\tresult\tdetail");
    EXPECT_EQ(
        lines[1].rfind("ZY_Clash\tZYreport\tnot created\tcould not be created (status 87: ", 0), 0u)
        << lines[1];
    int reported = 0;
    for (const std::string &line : lines)
        reported += line.rfind("ZYreport: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(queue_key_exists("ZYreport"));

    // The next run makes it as its first product asks: a local queue.
    EXPECT_EQ(apply_missing_queues(&report), 0);
    ASSERT_EQ(report.count, 2);
    EXPECT_STREQ(report.lines[1], "ZY_Clash\tZYreport\tcreated\tlocal batch queue");
}
