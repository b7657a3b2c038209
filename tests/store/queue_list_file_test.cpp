// queue.lst read at start and saved at the end (read_queue_list,
// write_queue_list): what the save replaces, asks about or refuses, and what
// it keeps of the old file.
#include "store/queue_list_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/batch_environment.h"
#include "common/system_calls.h"
#include "store/config_state.h"
#include "tests/store/queue_list_example.h"
#include "tests/support/last_error.h"
#include "tests/support/scratch_registry.h"
#include "tests/support/scripted_user.h"
#include "tests/support/system_text.h"
#include "tests/support/temp_dir.h"

namespace {

const char SHELL_KEY[] = "SOFTWARE\\QUORVANTIS\\ZY_SHELL\\06.00";
const char CAPTION[] = "ZYN Queue Creation message";
// MB_DEFBUTTON2 makes No the default button, so pressing Enter without reading keeps the file.
const UINT QUESTION_FLAGS = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;
// OLD_CONTENT is there before the read, OTHER_CONTENT comes later or stands at a wrong place.
// Their nodes differ, so a test can tell which of them was loaded or survived.
const char OLD_CONTENT[] = "[ZY_Clash Queues]\r\nnode=oldserver\r\n";
const char OTHER_CONTENT[] = "[ZY_Clash Queues]\r\nnode=otherworkstation\r\n";
const char KEPT[] =
    "Replacing the file: You chose to keep it as it is.\nThe file was left unchanged.";

// Another program holding the file open without sharing it, as an editor
// or a backup does for a moment.
struct HeldOpen {
    // Share mode 0 makes every other open of the file fail with ERROR_SHARING_VIOLATION until the
    // handle is closed. When the open here fails, the handle is INVALID_HANDLE_VALUE and the
    // object holds nothing.
    explicit HeldOpen(const std::string &path)
        : handle(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~HeldOpen()
    {
        release();
    }
    // Can be called twice: the handle is reset after closing, so the destructor does not close it
    // again after an early release.
    void release()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
    HANDLE handle;
};

// Returns a copy, because the arrays the configuration is loaded into end with the call.
std::string node_of(ProductCode code, int slot)
{
    NodeSlots nodes = {};
    int32_t overwrite[MAX_QUEUE_SLOTS] = {};
    transfer_queue_config(CONFIG_LOAD, code, nodes, overwrite);
    return nodes[slot];
}

// Without PROJ_FILE and PROJ_ADDR, and with a control file that does not
// exist, queue.lst is looked for in the directory meant for the control file.
class QueueListFile : public ScratchRegistryTest {
protected:
    void SetUp() override
    {
        ScratchRegistryTest::SetUp();
        _putenv("PROJ_FILE=");
        _putenv("PROJ_ADDR=");
        scripted_user_install();
        // project keeps its trailing backslash, so file names can be appended to it directly and
        // path matches the spelling expected in the boxes.
        project = dir.make_dir("project") + "\\";
        path = project + "queue.lst";
        set_string(SHELL_KEY, "ControlFile", project + "project.ctl");
    }
    void TearDown() override
    {
        restore_system_calls();
        ScratchRegistryTest::TearDown();
    }
    // The user edits the configuration after the read: the example's nodes.
    void edit_and_save()
    {
        // Storing the example starts with a reset, so no node the read took from the old file can
        // slip into the saved one.
        store_example_nodes();
        write_queue_list();
    }
    std::vector<std::string> project_files()
    {
        return names_in(project);
    }

    TempDir dir;
    std::string project;
    std::string path;
};

// What stands at the path before the read, what happens between the read
// and the save, and what the user answers.
enum Before {
    NO_FILE,
    OLD_FILE,
    // The file exists but cannot be opened while read_queue_list runs. It is free again before the
    // save.
    OLD_FILE_HELD_DURING_READ,
    DIRECTORY
};
// Applied after read_queue_list has returned and before write_queue_list is called.
enum Between {
    NOTHING,
    OTHER_WRITES_IT,
    HELD_DURING_SAVE,
    MADE_READ_ONLY
};
// The first three values are also indexes into the array of expected contents in the test body, so
// both orders must agree: 0 is the example, 1 OLD_CONTENT, 2 OTHER_CONTENT. STILL_DIRECTORY has no
// bytes to compare and is checked by its attribute.
enum After {
    HOLDS_NEW,
    HOLDS_OLD,
    HOLDS_OTHER,
    STILL_DIRECTORY
};

struct SaveCase {
    // Used as the test's name, so it may hold only letters, digits and underscores and must differ
    // from row to row.
    const char *name;
    Before before;
    Between between;
    int answer;                 // to the question; 0 when none is expected
    const char *question_part;  // what the question says happened
    // A std::string and not a pointer, because one row joins in the system's text for an error at
    // run time.
    std::string failure_part;   // the failure box; empty when none is expected
    After after;
};

// Three situations lead to a question: the file could not be read at start, it changed since, or
// it appeared since. Yes then saves the new content, while No leaves the file and adds a failure
// box with KEPT. The last three rows are refused without a question, and the first two save
// silently.
const SaveCase SAVE_CASES[] = {
    {"unchanged_no_question", OLD_FILE, NOTHING, 0, "", "", HOLDS_NEW},
    {"absent_and_still_absent_no_question", NO_FILE, NOTHING, 0, "", "", HOLDS_NEW},
    {"held_during_read_yes_replaces", OLD_FILE_HELD_DURING_READ, NOTHING, IDYES,
     "trellis could not read this file when it started:\n", "", HOLDS_NEW},
    {"held_during_read_no_keeps", OLD_FILE_HELD_DURING_READ, NOTHING, IDNO,
     "trellis could not read this file when it started:\n", KEPT, HOLDS_OLD},
    {"changed_between_yes_replaces", OLD_FILE, OTHER_WRITES_IT, IDYES,
     "This file was changed since trellis read it", "", HOLDS_NEW},
    {"changed_between_no_keeps", OLD_FILE, OTHER_WRITES_IT, IDNO,
     "This file was changed since trellis read it", KEPT, HOLDS_OTHER},
    {"created_between_no_keeps", NO_FILE, OTHER_WRITES_IT, IDNO,
     "There was no such file when trellis started", KEPT, HOLDS_OTHER},
    {"created_between_yes_replaces", NO_FILE, OTHER_WRITES_IT, IDYES,
     "There was no such file when trellis started", "", HOLDS_NEW},
    {"unreadable_at_save_refused", OLD_FILE, HELD_DURING_SAVE, 0, "",
     "Reading the file before replacing it: " + system_text(ERROR_SHARING_VIOLATION) +
         "\nThe file was left unchanged.",
     HOLDS_OLD},
    {"read_only_refused", OLD_FILE, MADE_READ_ONLY, 0, "",
     "Replacing the file: The file is read-only.\nThe file was left unchanged.", HOLDS_OLD},
    {"directory_of_that_name_refused", DIRECTORY, NOTHING, 0, "",
     "Reading the file before replacing it: It is a directory, not a file.", STILL_DIRECTORY},
};

class QueueListSaveCheck : public QueueListFile, public ::testing::WithParamInterface<SaveCase> {};

}  // namespace

// Runs one row in the order of its columns: prepare the path, read, disturb the file, save. The
// boxes are checked first, then what is on disk.
TEST_P(QueueListSaveCheck, ReplacesOnlyWhatWasReadOrWhatTheUserAgreesTo)
{
    const SaveCase &c = GetParam();
    if (c.before == OLD_FILE || c.before == OLD_FILE_HELD_DURING_READ)
        dir.write_file("project\\queue.lst", OLD_CONTENT);
    if (c.before == DIRECTORY)
        dir.make_dir("project\\queue.lst");
    {
        // The inner block ends this hold right after the read, so the save itself can open the
        // file again.
        HeldOpen held(c.before == OLD_FILE_HELD_DURING_READ ? path : "");
        read_queue_list();
    }
    // Only a file that could be opened fills the slot. A held file, a missing one and a directory
    // all leave it empty.
    EXPECT_EQ(node_of(PRODUCT_CLASH, 0), c.before == OLD_FILE ? "oldserver" : "");

    HeldOpen held(c.between == HELD_DURING_SAVE ? path : "");
    if (c.between == OTHER_WRITES_IT)
        dir.write_file("project\\queue.lst", OTHER_CONTENT);
    if (c.between == MADE_READ_ONLY)
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    if (c.answer != 0)
        scripted_user_answer(c.answer);
    edit_and_save();
    // The hold has to last through the save but end before the contents are compared, since
    // reading the file back would meet the same sharing violation.
    held.release();

    const std::vector<ShownBox> &boxes = scripted_user_boxes();
    // A No gives 1 + 1 = 2 boxes, the question and the failure. A Yes gives 1 + 0, a refusal
    // without a question 0 + 1, and a silent save none.
    size_t expected_boxes = (c.answer != 0 ? 1u : 0u) + (c.failure_part.empty() ? 0u : 1u);
    ASSERT_EQ(boxes.size(), expected_boxes);
    if (c.answer != 0) {
        const ShownBox &question = boxes[0];
        EXPECT_EQ(question.owner, nullptr);
        EXPECT_EQ(question.caption, CAPTION);
        EXPECT_EQ(question.flags, QUESTION_FLAGS);
        // Position 0 means the text begins with the path, not just that it contains it.
        EXPECT_EQ(question.text.find(path + "\n\n"), 0u) << question.text;
        EXPECT_NE(question.text.find(c.question_part), std::string::npos) << question.text;
        EXPECT_NE(question.text.find("\n\nReplace it with this configuration?"), std::string::npos)
            << question.text;
    }
    if (!c.failure_part.empty()) {
        // The failure is shown after the question if there was one, so the last box is the right
        // one with either one box or two.
        const ShownBox &failure = boxes.back();
        EXPECT_EQ(failure.caption, CAPTION);
        EXPECT_EQ(failure.flags, static_cast<UINT>(MB_ICONERROR | MB_OK));
        EXPECT_NE(failure.text.find("The configuration could not be saved to " + path),
                  std::string::npos)
            << failure.text;
        EXPECT_NE(failure.text.find(c.failure_part), std::string::npos) << failure.text;
    }
    // In the order of After, whose value picks the entry.
    const std::string expected[] = {read_file_bytes(example_queue_list_path()), OLD_CONTENT,
                                    OTHER_CONTENT};
    if (c.after == STILL_DIRECTORY)
        EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    else
        EXPECT_EQ(read_file_bytes(path), expected[c.after]);
    // Whatever the outcome, queue.lst is alone in the directory, so a temporary file left behind
    // by a save fails the test.
    EXPECT_EQ(project_files(), std::vector<std::string>{"queue.lst"});
    // Windows refuses to delete a read-only file, so the attribute is cleared before the temporary
    // directory goes.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(Cases, QueueListSaveCheck, ::testing::ValuesIn(SAVE_CASES),
                         [](const ::testing::TestParamInfo<SaveCase> &info) {
                             return std::string(info.param.name);
                         });

// Nothing is edited between the read and the save, so a differing byte comes from the reading or
// the writing itself. The file is as it was read, hence no question.
TEST_F(QueueListFile, ExampleRoundTripsByteForByte)
{
    std::string example = read_file_bytes(example_queue_list_path());
    dir.write_file("project\\queue.lst", example);
    read_queue_list();
    for (const ProductEntry &p : ProductCatalogue) {
        for (int k = 0; k < p.entry_count; k++)
            EXPECT_EQ(node_of(p.code, k), example_node(p.code, k)) << p.display_name << " " << k;
    }
    write_queue_list();
    EXPECT_EQ(read_file_bytes(path), example);
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST_F(QueueListFile, CtrlZAndNulBytesEndNothing)
{
    // Ctrl-Z once ended a text-mode read; a value holding NUL is ignored,
    // never kept cut at the NUL.
    const char bytes[] =
        "[ZY_Clash Queues]\r\n\x1a\r\nnode=serverA\r\nZYreport=serv\0erB\r\n"
        "\x1a[ZY_Draw Queues]\r\n[ZY_Draw Queues]\r\nnode=serverC\r\n";
    // The length is given because the text holds a NUL, and sizeof also counts the terminator,
    // hence the minus one.
    dir.write_file("project\\queue.lst", std::string(bytes, sizeof bytes - 1));
    read_queue_list();
    // The node line fills slots 0 to 3. Slot 1 belongs to ZYreport, whose value holds the NUL: it
    // must keep serverA and not become serv.
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(node_of(PRODUCT_CLASH, k), "serverA") << k;
    EXPECT_EQ(node_of(PRODUCT_DRAW, 4), "serverC");
    write_queue_list();
    EXPECT_TRUE(scripted_user_boxes().empty());
    EXPECT_NE(read_file_bytes(path).find("[ZY_Draw Queues]\r\nnode=serverC\r\n"),
              std::string::npos);
}

TEST_F(QueueListFile, AttributesOfTheOldFileAreKept)
{
    // CreateFile with CREATE_ALWAYS refuses a hidden or system file unless the same attributes are
    // passed, so a save that simply created the file anew would fail on these sets.
    const DWORD sets[] = {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE,
                          FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM};
    for (DWORD attributes : sets) {
        SCOPED_TRACE(attributes);
        // Takes off what the previous round set before the file is written again. In the first
        // round there is no file yet, and the failure does not matter.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        dir.write_file("project\\queue.lst", OLD_CONTENT);
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes));
        read_queue_list();
        edit_and_save();
        EXPECT_EQ(read_file_bytes(path), read_file_bytes(example_queue_list_path()));
        // Read-only is added to the mask so that it would show if the save had set it. Other
        // attributes the file system may add are left out of the comparison.
        EXPECT_EQ(GetFileAttributesA(path.c_str()) & (attributes | FILE_ATTRIBUTE_READONLY),
                  attributes);
    }
    EXPECT_TRUE(scripted_user_boxes().empty());
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The control file names the project directory; held open during the
// read or during the save, where queue.lst is cannot be known then: nothing
// is read from, or written unasked to, the control file's own directory.
TEST_F(QueueListFile, ControlFileHeldOpenIsNeverTakenForNoProject)
{
    // The real directory and the fallback hold different nodes, so a read from either would be
    // recognised by the node it leaves.
    std::string real = dir.make_dir("real") + "\\";
    dir.write_file("real\\queue.lst", OLD_CONTENT);
    std::string control =
        dir.write_file("project\\project.ctl", "$ENV{'PROJ_FILE'} = '" + real + "';\n");
    // A file at the fallback: a guess would read it.
    dir.write_file("project\\queue.lst", OTHER_CONTENT);
    std::string why =
        "trellis could not know where queue.lst is, so it has not read this "
        "file:\nthe control file " +
        control + " could not be opened: " + system_text(ERROR_SHARING_VIOLATION);
    {
        HeldOpen held(control);
        // The expected text names the sharing violation, so the read has to report the error of
        // its own failed open and not a code left by an earlier call.
        poison_last_error();
        read_queue_list();
    }
    // Neither oldserver from the real file nor otherworkstation from the fallback was loaded.
    EXPECT_EQ(node_of(PRODUCT_CLASH, 0), "");

    // Both rounds expect the same reason, because it is the failure of the read that is reported.
    // Only the path asked about depends on whether the control file can be opened at the save.
    struct Case {
        const char *name;
        bool held_during_save;
        std::string asked_about;
    } cases[] = {
        {"held during the read, the save asks about the file found now", false, real + "queue.lst"},
        {"held during the save as well, the save asks about the fallback", true, path},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each round counts its boxes from zero, so the scripted user is installed anew.
        scripted_user_install();
        scripted_user_answer(IDNO);
        std::unique_ptr<HeldOpen> held;
        if (c.held_during_save)
            held = std::make_unique<HeldOpen>(control);
        edit_and_save();
        held.reset();
        // The question comes first, then the failure box that reports the No.
        ASSERT_EQ(scripted_user_boxes().size(), 2u);
        EXPECT_EQ(scripted_user_boxes()[0].text,
                  c.asked_about + "\n\n" + why + "\n\nReplace it with this configuration?");
        EXPECT_NE(scripted_user_boxes()[1].text.find(KEPT), std::string::npos);
        EXPECT_EQ(read_file_bytes(real + "queue.lst"), OLD_CONTENT);
        EXPECT_EQ(read_file_bytes(path), OTHER_CONTENT);
        EXPECT_EQ(names_in(real), std::vector<std::string>{"queue.lst"});
        EXPECT_EQ(names_in(project), (std::vector<std::string>{"project.ctl", "queue.lst"}));
    }
}

TEST_F(QueueListFile, FailedWriteTellsTheUserWhichFile)
{
    // The directory is never made: the read finds no file, the save finds none either and so asks
    // nothing, and only the writing fails. That leaves a single box.
    set_string(SHELL_KEY, "ControlFile", dir.path() + "unreachable\\project.ctl");
    read_queue_list();
    edit_and_save();
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    EXPECT_NE(scripted_user_boxes()[0].text.find(dir.path() + "unreachable\\queue.lst"),
              std::string::npos)
        << scripted_user_boxes()[0].text;
}

// Run with ENVIRONMENT=BATCH: the question is a box all the same, as the
// save question is; only the failure goes to standard output.
TEST_F(QueueListFile, BatchJobIsAskedInABox)
{
    // A precondition set from outside the test. Without it the failure would not go to standard
    // output and the box count below would not hold.
    ASSERT_EQ(batch_environment(), 1);
    dir.write_file("project\\queue.lst", OLD_CONTENT);
    read_queue_list();
    dir.write_file("project\\queue.lst", OTHER_CONTENT);
    scripted_user_answer(IDNO);
    testing::internal::CaptureStdout();
    edit_and_save();
    std::string printed = testing::internal::GetCapturedStdout();
    // The one box is the question. The failure that follows the No is in the captured output.
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    EXPECT_EQ(scripted_user_boxes()[0].flags, QUESTION_FLAGS);
    EXPECT_NE(printed.find("\nWrite failure: The configuration could not be saved to " + path),
              std::string::npos)
        << printed;
    EXPECT_EQ(read_file_bytes(path), OTHER_CONTENT);
}
