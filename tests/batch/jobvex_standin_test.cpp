// The queue operations, discovery and the creation pass against the real
// stand-in jobvex.dll, loaded from beside this program as trellis loads it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "batch/creation_pass.h"
#include "batch/jobvex_binding.h"
#include "batch/pass_report.h"
#include "batch/queue_discovery.h"
#include "batch/queue_key.h"
#include "batch/queue_operations.h"
#include "batch/queue_record.h"
#include "common/error_text.h"
#include "common/product_flags.h"
#include "common/system_calls.h"
#include "store/config_state.h"
#include "tests/support/remote_registry_double.h"
#include "tests/support/scratch_registry.h"
#include "tests/support/scripted_user.h"

namespace {

// Drives the queue calls through a jobvex.dll that keeps its queues as registry keys, so that
// tests can read back what was created and seed queues by hand. A settings key steers the library:
// one value turns on a journal of calls, others force a status for an ordinal. The fixture resets
// binding, latches, flags and configuration before each test. Direct ordinal calls come first,
// then full creation passes, then passes in which one ordinal refuses.
typedef std::vector<std::string> Lines;

const char SERVICE_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service";
// The tests write the forced statuses here as values and read the journal back from the same key.
const char SETTINGS_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service\\Test Settings";
const char ENTRY[] = "cmd=C:\\windows\\system32\\cmd.exe";

class JobvexStandin : public ScratchRegistryTest {
protected:
    // The base class goes first because the later steps write to the registry. Latches, product
    // flags and stored configuration are cleared so that no test inherits them from the one
    // before. NEAR is the one machine given to the registry double, which is why queues to NEAR
    // and to FAR get different destination forms below.
    void SetUp() override
    {
        ScratchRegistryTest::SetUp();
        restore_jobvex_calls();
        scripted_user_install();
        remote_registry_install({"NEAR"});
        pipe_denied_latch = 0;
        batch_denied_latch = 0;
        int32_t none = 0;
        product_flag(FLAG_WRITE, FLAGS_ALL, &none);
        transfer_queue_config(CONFIG_STORE, PRODUCT_ALL, nullptr, nullptr);
        create_key(std::string(SERVICE_KEY) + "\\Queues");
        set_dword(SETTINGS_KEY, "Keep Journal", 1);
    }
    void TearDown() override
    {
        restore_jobvex_calls();
        restore_system_calls();
        ScratchRegistryTest::TearDown();
    }

    static std::string queue_key(const std::string &queue)
    {
        return QUEUE_KEY_PREFIX + queue;
    }
    static DWORD queue_dword(const std::string &queue, const char *name)
    {
        // A value that cannot be read leaves this marker in place, so a missing Enabled or Started
        // is not mistaken for 0 or 1.
        DWORD value = 0xdeadbeef;
        DWORD size = sizeof value;
        RegGetValueA(HKEY_LOCAL_MACHINE, queue_key(queue).c_str(), name, RRF_RT_REG_DWORD, nullptr,
                     &value, &size);
        return value;
    }
    // "batch <entry>" or "pipe <destination>", as the stand-in keeps it.
    static std::string queue_form(const std::string &queue)
    {
        // A queue without a key yields the marker from queue_dword, matches neither kind and comes
        // out as none.
        DWORD kind = queue_dword(queue, "Kind");
        if (kind == (DWORD)QUEUE_KIND_BATCH)
            return "batch " + get_string(queue_key(queue), "Interpreter");
        if (kind == (DWORD)QUEUE_KIND_PIPE)
            return "pipe " + get_string(queue_key(queue), "Destination");
        return "none";
    }
    // Returns the calls logged so far, oldest first, as ordinal, queue and status: "4 ZYplot 0".
    // The list is empty if there is no journal or if it does not fit in the buffer.
    static Lines journal()
    {
        char text[65536];
        DWORD size = sizeof text;
        Lines lines;
        if (RegGetValueA(HKEY_LOCAL_MACHINE, SETTINGS_KEY, "Journal", RRF_RT_REG_MULTI_SZ, nullptr,
                         text, &size) != ERROR_SUCCESS)
            return lines;
        // A multi-string is a run of terminated strings closed by an empty one, so the step is the
        // length plus its terminator.
        for (const char *line = text; *line != '\0'; line += strlen(line) + 1)
            lines.push_back(line);
        return lines;
    }
    // Pass the ordinal with its trailing blank: "2" alone would count ordinals 22 and 23 as well.
    static size_t journal_count(const std::string &ordinal_prefix)
    {
        Lines lines = journal();
        return (size_t)std::count_if(lines.begin(), lines.end(), [&](const std::string &line) {
            return line.compare(0, ordinal_prefix.size(), ordinal_prefix) == 0;
        });
    }
    // Both the product key and the product flag are set for a product that the creation pass is to
    // handle.
    static void take_part(ProductCode code)
    {
        create_key(product_entry(code)->product_key);
        int32_t one = 1;
        product_flag(FLAG_WRITE, code, &one);
    }
    // Loads each product before storing it, so node names set earlier survive and only the
    // overwrite flags change. It can therefore be called before or after set_node.
    static void configure_all(int32_t overwrite)
    {
        for (const ProductEntry &entry : ProductCatalogue) {
            NodeSlots nodes;
            int32_t flags[MAX_QUEUE_SLOTS];
            transfer_queue_config(CONFIG_LOAD, entry.code, nodes, flags);
            for (int k = 0; k < entry.entry_count; k++)
                flags[k] = overwrite;
            transfer_queue_config(CONFIG_STORE, entry.code, nodes, flags);
        }
    }
    // Changes one slot by load, edit and store, which keeps the other nodes and the flags of the
    // product.
    static void set_node(ProductCode code, int slot, const char *node)
    {
        NodeSlots nodes;
        int32_t flags[MAX_QUEUE_SLOTS];
        transfer_queue_config(CONFIG_LOAD, code, nodes, flags);
        set_node_slot(nodes[slot], node);
        transfer_queue_config(CONFIG_STORE, code, nodes, flags);
    }
    // Built from the system directory of the running machine, so the expected entry is right
    // wherever Windows is installed.
    static std::string system_entry()
    {
        char dir[500];
        GetSystemDirectoryA(dir, sizeof dir);
        return std::string("cmd=") + dir + "\\cmd.exe";
    }
};

// Starts from a zeroed record and fills in what a batch queue needs; callers then spoil one field
// to get a refusal. The record keeps the caller's entries pointer, so that list must outlive it.
// The entry name "cmd" has to match the part before the equals sign in an entry.
QueueRecord valid_batch_record(const char *queue, const char *const *entries)
{
    QueueRecord record = {};
    record.name = queue;
    record.kind = QUEUE_KIND_BATCH;
    record.setting = QUEUE_SETTING;
    record.fixed_setting = QUEUE_FIXED_SETTING;
    record.text_field = " ";
    record.entries = entries;
    record.entry_name = "cmd";
    return record;
}

// "status 87: The parameter is incorrect." as the report gives it.
std::string status_text(LONG status)
{
    char text[512];
    error_text((DWORD)status, text, sizeof text);
    return "status " + std::to_string(status) + ": " + text;
}

}  // namespace

// Reads the export table from the loaded image. The module handle is the address where the image
// is mapped, so the relative addresses in the headers can be added to it directly. The 32-bit
// header type ties this test to a 32-bit library.
TEST_F(JobvexStandin, ExportsTheSevenOrdinalsAndNoNames)
{
    HMODULE module = LoadLibraryA("jobvex.dll");
    ASSERT_NE(module, nullptr);
    const BYTE *base = reinterpret_cast<const BYTE *>(module);
    const IMAGE_DOS_HEADER *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const IMAGE_NT_HEADERS32 *nt =
        reinterpret_cast<const IMAGE_NT_HEADERS32 *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(dir.VirtualAddress, 0u);
    const IMAGE_EXPORT_DIRECTORY *exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY *>(base + dir.VirtualAddress);
    EXPECT_EQ(exports->NumberOfNames, 0u);
    const DWORD *functions = reinterpret_cast<const DWORD *>(base + exports->AddressOfFunctions);
    std::set<DWORD> ordinals;
    // The table has one slot for each ordinal from Base upwards, and gaps hold 0. With a Base of
    // 4, for example, slot 18 is ordinal 22.
    for (DWORD i = 0; i < exports->NumberOfFunctions; i++) {
        if (functions[i] != 0)
            ordinals.insert(exports->Base + i);
    }
    EXPECT_EQ(ordinals, (std::set<DWORD>{4, 6, 7, 8, 12, 22, 23}));
    FreeLibrary(module);
}

TEST_F(JobvexStandin, CreatedQueuesAreKeptAndReadBack)
{
    EXPECT_EQ(create_batch_queue("ZYplot", QUEUE_SETTING, ENTRY), 0);
    EXPECT_EQ(create_pipe_queue("ZYhline", QUEUE_SETTING, "NEAR"), 0);
    EXPECT_EQ(create_pipe_queue("ZYisoplot", QUEUE_SETTING, "FAR"), 0);

    EXPECT_EQ(queue_form("ZYplot"), std::string("batch ") + ENTRY);
    EXPECT_EQ(get_string(queue_key("ZYplot"), "Interpreter Name"), "cmd");
    // NEAR is known to the registry double, so the pipe takes the two-backslash form; FAR is not,
    // and the next line expects the at-sign form.
    EXPECT_EQ(queue_form("ZYhline"), "pipe \\\\NEAR\\ZYhline");
    EXPECT_EQ(queue_form("ZYisoplot"), "pipe ZYisoplot@FAR");
    EXPECT_EQ(queue_dword("ZYhline", "Setting"), 16u);
    EXPECT_EQ(queue_dword("ZYhline", "Fixed Setting"), 80000000u);
    EXPECT_EQ(queue_dword("ZYhline", "Enabled"), 1u);  // ordinals 22 and 8 followed
    EXPECT_EQ(queue_dword("ZYhline", "Started"), 1u);

    struct Case {
        const char *queue;
        const char *node;
    };
    // A batch queue is found but has no node, so its result is 1 with an emptied buffer. For the
    // pipe form the node keeps its two backslashes.
    for (const Case &c :
         {Case{"ZYplot", ""}, Case{"ZYhline", "\\\\NEAR"}, Case{"ZYisoplot", "FAR"}}) {
        SCOPED_TRACE(c.queue);
        char node[NODE_NAME_SIZE] = "untouched";
        EXPECT_EQ(queue_info(c.queue, node, sizeof node), 1);
        EXPECT_STREQ(node, c.node);
    }

    EXPECT_EQ(delete_queue("ZYhline"), 0);
    EXPECT_FALSE(key_exists(queue_key("ZYhline")));
    // Deleting the same queue again must report failure, and the query after it must leave the
    // buffer as it was.
    EXPECT_NE(delete_queue("ZYhline"), 0);
    char node[NODE_NAME_SIZE] = "untouched";
    EXPECT_EQ(queue_info("ZYhline", node, sizeof node), 0);
    EXPECT_STREQ(node, "untouched");

    Lines lines = journal();
    // Creation is followed by ordinals 22 and 8, which enable and start the queue, before the next
    // queue is begun. Only the first four lines are compared; later calls are left open.
    Lines expected_start = {"4 ZYplot 0", "22 ZYplot 0", "8 ZYplot 0", "4 ZYhline 0"};
    ASSERT_GE(lines.size(), expected_start.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4), expected_start);
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST_F(JobvexStandin, RefusesRecordsItCannotMakeAQueueOf)
{
    const char *entries[] = {ENTRY, nullptr};
    const char *no_entries[] = {nullptr};
    const char *pipe_entries[] = {"ZYplot@FAR", nullptr};
    struct Case {
        const char *what;
        const char *queue;
        QueueRecord record;
    };
    // Each record differs from a valid one in a single point, so a refusal can be put down to that
    // point.
    QueueRecord bad_kind = valid_batch_record("ZYplot", entries);
    bad_kind.kind = 3;
    QueueRecord no_name = valid_batch_record(nullptr, entries);
    QueueRecord no_list = valid_batch_record("ZYplot", nullptr);
    QueueRecord empty_list = valid_batch_record("ZYplot", no_entries);
    QueueRecord no_entry_name = valid_batch_record("ZYplot", entries);
    no_entry_name.entry_name = nullptr;
    QueueRecord wrong_entry_name = valid_batch_record("ZYplot", pipe_entries);
    const Case cases[] = {
        {"kind 3", "ZYplot", bad_kind},
        {"no name in the record", "ZYplot", no_name},
        {"no queue name", nullptr, valid_batch_record("ZYplot", entries)},
        {"no list", "ZYplot", no_list},
        {"empty list", "ZYplot", empty_list},
        {"batch queue without word 17", "ZYplot", no_entry_name},
        {"entry that does not define word 17", "ZYplot", wrong_entry_name},
        {"name leaving the queues key", "..\\..\\Evil",
         valid_batch_record("..\\..\\Evil", entries)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Calls the ordinal directly, past the helpers that would build a correct record.
        LONG status = jobvex_calls.create(c.queue, c.record);
        EXPECT_NE(status, 0);
        // Status 5 is the Windows code for access denied. A malformed record must not return it,
        // since a create refused with 5 brings up a message box, as the forced-status test shows.
        EXPECT_NE(status, 5);
    }
    EXPECT_FALSE(key_exists(queue_key("ZYplot")));
    // Two steps up from the Queues key lead to SOFTWARE\Quorvantis, which is where a name taken
    // literally as a path would have made its key.
    EXPECT_FALSE(key_exists("SOFTWARE\\Quorvantis\\Evil"));

    // A queue that exists already is not made a second time.
    EXPECT_EQ(jobvex_calls.create("ZYplot", valid_batch_record("ZYplot", entries)), 0);
    EXPECT_NE(jobvex_calls.create("ZYplot", valid_batch_record("ZYplot", entries)), 0);

    // Calls about a queue it does not know.
    DWORD needed = 0;
    LONG unknown = jobvex_calls.query("ZYnone", 2, nullptr, 0, &needed);
    EXPECT_NE(unknown, 0);
    // 122 is the Windows code for a buffer that is too small. A caller takes it as a request to
    // come back with more room, so an unknown queue must not answer with it.
    EXPECT_NE(unknown, 122);
    EXPECT_NE(jobvex_calls.query("ZYplot", 1, nullptr, 0, &needed), 122);
    EXPECT_EQ(jobvex_calls.query("ZYplot", 2, nullptr, 0, &needed), 122);
    // The size asked for has to cover at least the fixed record.
    EXPECT_GE(needed, sizeof(QueueRecord));
    for (QueueNameCall call : {jobvex_calls.enable, jobvex_calls.start, jobvex_calls.disable,
                               jobvex_calls.purge, jobvex_calls.remove})
        EXPECT_NE(call("ZYnone"), 0);
}

// A settings value named by ordinal and queue forces the status for that queue alone, and one
// named by the ordinal forces it for whichever queue is called. A forced call changes nothing in
// the registry.
TEST_F(JobvexStandin, ForcedStatusPerOrdinalAndQueue)
{
    set_dword(SETTINGS_KEY, "4:ZYreport", 5);
    set_dword(SETTINGS_KEY, "7", 2);
    set_dword(SETTINGS_KEY, "12:ZYplot", 5);

    EXPECT_EQ(create_pipe_queue("ZYreport", QUEUE_SETTING, "FAR"), 1);
    EXPECT_FALSE(key_exists(queue_key("ZYreport")));
    EXPECT_EQ(scripted_user_boxes().size(), 1u);
    EXPECT_EQ(create_batch_queue("ZYplot", QUEUE_SETTING, ENTRY), 0);  // other queues unaffected

    // delete_queue hands back the status of ordinal 7 as it stands, here the forced 2, and the
    // queue stays.
    EXPECT_EQ(delete_queue("ZYplot"), 2);
    EXPECT_TRUE(key_exists(queue_key("ZYplot")));
    char node[NODE_NAME_SIZE] = "untouched";
    // The queue exists, but the refused query makes it look absent to queue_info.
    EXPECT_EQ(queue_info("ZYplot", node, sizeof node), 0);
}

// Three passes run over one growing journal: the first creates the missing queues, the second
// finds them all and does nothing, the third replaces each one.
TEST_F(JobvexStandin, PassOverAllTwelveProducts)
{
    for (ProductCode code : CREATION_WALK)
        take_part(code);
    configure_all(0);
    for (int k = 1; k <= 3; k++)
        set_node(PRODUCT_CLASH, k, "NEAR");
    set_node(PRODUCT_DRAW, 2, "FAR");
    set_node(PRODUCT_ZYN2D, 2, "FAR");

    create_queues();

    // The 28 distinct queues, each created once, in the walk's order.
    Lines created;
    for (const std::string &line : journal()) {
        if (line.compare(0, 2, "4 ") == 0)
            created.push_back(line);
    }
    // The expected order comes from the catalogue and the walk. Slot 0 is skipped, and a queue
    // shared by several products counts at its first appearance only, because insert reports false
    // for a repeat.
    Lines expected;
    std::set<std::string> seen;
    for (ProductCode code : CREATION_WALK) {
        const ProductEntry *entry = product_entry(code);
        for (int k = 1; k < entry->entry_count; k++) {
            if (seen.insert(entry->queue_names[k]).second)
                expected.push_back(std::string("4 ") + entry->queue_names[k] + " 0");
        }
    }
    ASSERT_EQ(expected.size(), 28u);
    EXPECT_EQ(created, expected);
    const std::string batch = "batch " + system_entry();
    for (const std::string &queue : seen) {
        SCOPED_TRACE(queue);
        std::string form = queue_form(queue);
        std::string expected_form = batch;  // ZYarchival as ZY_Projec made it
        if (queue == "ZYreport" || queue == "ZYclash_server" || queue == "ZYclash_checker")
            expected_form = "pipe \\\\NEAR\\" + queue;
        else if (queue == "ZYplot")
            expected_form = "pipe ZYplot@FAR";
        EXPECT_EQ(form, expected_form);
    }

    // Every overwrite flag 0: nothing reaches the service.
    size_t before = journal().size();
    create_queues();
    EXPECT_EQ(journal().size(), before);

    // Every flag 1: each of the 31 appearances is removed and created again;
    // the last product to reach a shared queue decides its form.
    configure_all(1);
    create_queues();
    // The journal still holds the 28 creations of the first pass, so the creations add up to 28 +
    // 31 = 59. The 31 appearances exceed the 28 names because shared queues are replaced once per
    // appearance.
    EXPECT_EQ(journal_count("7 "), 31u);
    EXPECT_EQ(journal_count("4 "), 28u + 31u);
    // ZYreport was a pipe to NEAR after the first pass; a later product in the walk makes it a
    // batch queue now.
    EXPECT_EQ(queue_form("ZYreport"), batch);
    EXPECT_EQ(queue_form("ZYarchival"), "pipe ZYarchival@FAR");
    for (const std::string &queue : seen)
        EXPECT_TRUE(key_exists(queue_key(queue))) << queue;
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST_F(JobvexStandin, AnswerSaysWhetherTheQueueIsEnabledAndStarted)
{
    ASSERT_EQ(create_batch_queue("ZYplot", QUEUE_SETTING, ENTRY), 0);
    QueueDescription description;
    ASSERT_EQ(describe_queue("ZYplot", &description, nullptr), QUEUE_DESCRIBED);
    EXPECT_EQ(description.enabled_state, SWITCH_ON);
    EXPECT_EQ(description.started_state, SWITCH_ON);

    EXPECT_EQ(jobvex_calls.disable("ZYplot"), 0);
    ASSERT_EQ(describe_queue("ZYplot", &description, nullptr), QUEUE_DESCRIBED);
    EXPECT_EQ(description.enabled_state, SWITCH_OFF);
    EXPECT_EQ(description.started_state, SWITCH_ON);

    // A queue made by hand without the two values: the answer does not say.
    set_dword(queue_key("ZYhline"), "Kind", QUEUE_KIND_PIPE);
    set_string(queue_key("ZYhline"), "Destination", "ZYhline@FAR");
    ASSERT_EQ(describe_queue("ZYhline", &description, nullptr), QUEUE_DESCRIBED);
    EXPECT_EQ(description.enabled_state, SWITCH_NOT_GIVEN);
    EXPECT_EQ(description.started_state, SWITCH_NOT_GIVEN);
}

// One row describes the queue before the pass, the refusal, and the calls, states and report line
// expected afterwards. A forced name ending in ":once" refuses the first matching call and lets
// the next one through, which is how a failed creation can be followed by a successful restore.
struct KeptQueueCase {
    const char *name;
    bool exists;  // ZYplot_model is the hand-made batch queue below
    DWORD enabled, started;
    const char *forced;  // a value of the settings key, forced to status
    LONG status;
    Lines calls;  // the journal after the two information queries
    DWORD enabled_after, started_after;
    std::string line;  // the report, "<S>" for the forced status
};

// JobvexStandin is already a test fixture, so the parameter is mixed in through
// WithParamInterface.
class KeptQueue : public JobvexStandin, public ::testing::WithParamInterface<KeptQueueCase> {};

// ZY_Shell's queue, asked to become a pipe queue to FAR, against the
// stand-in refusing one ordinal: the calls, what the stand-in holds
// afterwards and what the report says.
TEST_P(KeptQueue, EndsInServiceAsItWasOrSaysWhy)
{
    const KeptQueueCase &c = GetParam();
    const std::string key = queue_key("ZYplot_model");
    const char *const texts[][2] = {{"Description", "Plot room, second floor"},
                                    {"Interpreter", "sh=c:\\tools\\sh.exe -l"},
                                    {"Interpreter Name", "sh"}};
    const char *const words[][2] = {{"Kind", "1"}, {"Setting", "7"}, {"Fixed Setting", "1234"}};
    if (c.exists) {
        for (const auto &text : texts)
            set_string(key, text[0], text[1]);
        for (const auto &word : words)
            set_dword(key, word[0], (DWORD)atoi(word[1]));
        set_dword(key, "Enabled", c.enabled);
        set_dword(key, "Started", c.started);
    }
    // Has to be in place before the pass. The name picks the ordinal and queue to refuse.
    set_dword(SETTINGS_KEY, c.forced, (DWORD)c.status);
    take_part(PRODUCT_SHELL);
    configure_all(1);
    set_node(PRODUCT_SHELL, 1, "FAR");

    create_queues();

    Lines expected;
    if (c.exists)
        expected = {"12 ZYplot_model 122", "12 ZYplot_model 0"};
    for (const std::string &call : c.calls)
        expected.push_back(call);
    // The whole journal is compared, so an extra or misplaced call fails the case too.
    EXPECT_EQ(journal(), expected);
    EXPECT_EQ(queue_dword("ZYplot_model", "Enabled"), c.enabled_after);
    EXPECT_EQ(queue_dword("ZYplot_model", "Started"), c.started_after);
    if (c.exists) {
        // Left in place or made again: every word as it was.
        for (const auto &text : texts)
            EXPECT_EQ(get_string(key, text[0]), text[1]) << text[0];
        for (const auto &word : words)
            EXPECT_EQ(queue_dword("ZYplot_model", word[0]), (DWORD)atoi(word[1])) << word[0];
    }
    std::string line = c.line;
    // Fills in the status text at run time, as the system's wording depends on the machine's
    // language.
    for (size_t at; (at = line.find("<S>")) != std::string::npos;)
        line.replace(at, 3, status_text(c.status));
    ASSERT_EQ(pass_report_count(), 1);
    EXPECT_EQ(pass_report_line(0), line);
    // The report outlives the fixture, so it is emptied here; otherwise the next case would not
    // count exactly one line.
    clear_pass_report();
}

const char RESTORED[] =
    "ZYplot_model: could not be created anew (<S>); restored as a local batch queue "
    "(sh=c:\\tools\\sh.exe -l)";
const char JOBS_REMOVED[] = "the jobs waiting in it were removed with it.";

INSTANTIATE_TEST_SUITE_P(
    ZYplot_model, KeptQueue,
    ::testing::Values(
        KeptQueueCase{"RemovalRefused",
                      true,
                      1,
                      1,
                      "7:ZYplot_model",
                      87,
                      {"23 ZYplot_model 0", "6 ZYplot_model 0", "7 ZYplot_model 87",
                       "22 ZYplot_model 0", "8 ZYplot_model 0"},
                      1,
                      1,
                      "ZYplot_model: not replaced: it could not be removed (<S>), but the jobs "
                      "waiting in it were removed (purged) on the way; left in place and put "
                      "back in service (enabled and started as it was)."},
        KeptQueueCase{"RemovalOfADisabledQueueRefused",
                      true,
                      0,
                      0,
                      "7:ZYplot_model",
                      87,
                      {"23 ZYplot_model 0", "6 ZYplot_model 0", "7 ZYplot_model 87"},
                      0,
                      0,
                      "ZYplot_model: not replaced: it could not be removed (<S>), but the jobs "
                      "waiting in it were removed (purged) on the way; left in place (disabled "
                      "and stopped as it was)."},
        KeptQueueCase{"DisabledQueueRestored",
                      true,
                      0,
                      0,
                      "4:ZYplot_model:once",
                      87,
                      {"23 ZYplot_model 0", "6 ZYplot_model 0", "7 ZYplot_model 0",
                       "4 ZYplot_model 87", "4 ZYplot_model 0"},
                      0,
                      0,
                      std::string(RESTORED) + " (disabled and stopped as it was); " + JOBS_REMOVED},
        KeptQueueCase{"StoppedQueueRestored",
                      true,
                      1,
                      0,
                      "4:ZYplot_model:once",
                      87,
                      {"23 ZYplot_model 0", "6 ZYplot_model 0", "7 ZYplot_model 0",
                       "4 ZYplot_model 87", "4 ZYplot_model 0", "22 ZYplot_model 0"},
                      1,
                      0,
                      std::string(RESTORED) + " (enabled and stopped as it was); " + JOBS_REMOVED},
        KeptQueueCase{"CreatedButNotEnabled",
                      false,
                      0,
                      0,
                      "22:ZYplot_model",
                      5,
                      {"4 ZYplot_model 0", "22 ZYplot_model 5", "8 ZYplot_model 0"},
                      0,
                      1,
                      "ZYplot_model: created, but it could not be put in service: not enabled "
                      "(<S>) and started."},
        KeptQueueCase{"CreatedButNotStarted",
                      false,
                      0,
                      0,
                      "8:ZYplot_model",
                      87,
                      {"4 ZYplot_model 0", "22 ZYplot_model 0", "8 ZYplot_model 87"},
                      1,
                      0,
                      "ZYplot_model: created, but it could not be put in service: enabled and "
                      "not started (<S>)."}),
    [](const ::testing::TestParamInfo<KeptQueueCase> &info) {
        return std::string(info.param.name);
    });
