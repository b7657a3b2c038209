// trellis.exe -apply, -sync and -list run by a script against a queue.lst
// that cannot be seen whole: a project directory that is not there (a
// share gone for a moment, a drive letter the script's account does not
// see), a file saved as UTF-16, and an editor saving the file in place
// while -sync runs again and again. Nothing may be created or replaced
// from what was not seen whole.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/workstation_test.h"
#include "tests/support/system_text.h"

namespace {

// ZY_Projec's sections first: the first half of the file lacks ZY_Model's
// section and ZYarchival's node, so that a -sync made from it would
// replace ZYarchival and create ZYmodel_builder as local queues.
const char QUEUE_LIST[] =
    "[ZY_Projec Queues]\r\nnode=\r\nZYarchival=ARCH1\r\n\r\n[ZY_Model Queues]\r\nnode=PLOTSRV\r\n";
const char *const LOCAL_PROJEC_QUEUES[] = {"ZYcreate_model", "ZYcopy_model",   "ZYprojec_report",
                                           "ZYdelete_model", "ZYproject_data", "ZYreport",
                                           "ZY_TLprop"};
const DWORD RUN_TIMEOUT_MS = 20000;
const int SYNC_RUNS = 100;
// The editor's save: truncate, half the file, a pause, the rest; then it
// rests a while before the next save.
const DWORD HALF_WAY_PAUSE_MS = 60;
const DWORD REST_LEAST_MS = 400;
const DWORD REST_SPREAD_MS = 400;

// A drive letter that names no drive here.
char unmapped_drive()
{
    DWORD drives = GetLogicalDrives();
    for (char letter = 'Y'; letter > 'D'; letter--) {
        if (!(drives & (1u << (letter - 'A'))))
            return letter;
    }
    return '\0';
}

void remove_queue(const char *name)
{
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(QUEUES_KEY) + "\\" + name).c_str());
}

// A UTF-16 little-endian file with its mark, as an editor saves "Unicode";
// \uXXXX in text stands for one code unit.
std::string utf16(const std::string &text)
{
    std::string bytes = "\xFF\xFE";
    for (size_t i = 0; i < text.size(); i++) {
        unsigned unit = static_cast<unsigned char>(text[i]);
        if (text[i] == '\\' && i + 6 <= text.size() && text[i + 1] == 'u') {
            unit = std::stoul(text.substr(i + 2, 4), nullptr, 16);
            i += 5;
        }
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class QueueListWhole : public ScriptedRunTest {
protected:
    void SetUp() override
    {
        ScriptedRunTest::SetUp();
        if (HasFatalFailure())
            return;
        keep_journal();
        // ZY_Projec's queues are as queue.lst asks; ZYmodel_builder is
        // missing.
        install(MODEL);
        install(PROJEC);
        registry_add_queue("ZYarchival", KIND_PIPE, "\\\\ARCH1\\ZYarchival");
        for (const char *queue : LOCAL_PROJEC_QUEUES)
            registry_add_queue(queue, KIND_BATCH, interpreter_entry());
        before = describe_queues(service_queues());
    }

    // trellis.exe run by a script for the project directory project_file on
    // this machine, to its end; the table it wrote without its stamp, and
    // its messages in messages.
    std::string run_trellis(const std::string &arguments, DWORD exit_code,
                            const std::string &project_file)
    {
        start_trellis_for_project(built, arguments, WITH_BOTH, project_file, computer_name());
        EXPECT_EXIT_CODE(exit_code);
        EXPECT_TRUE(windows_seen.empty()) << "a window: " << windows_seen[0];
        std::string table = unstamped(text_of_file(output_file));
        messages = text_of_file(error_file);
        user_detach(&user);
        end_program(&run);
        return table;
    }

    std::string messages;

    std::string before;
};

}  // namespace

// The project directory is not there, its drive letter is not mapped for
// the script's account, or a file stands in its place: queue.lst's nodes
// cannot be known, so -apply and -sync create and replace nothing, end with
// 3 and say what could not be reached; -list says so on its queue.lst line.
TEST_F(QueueListWhole, NothingIsMadeWhereTheProjectDirectoryCannotBeReached)
{
    char drive = unmapped_drive();
    ASSERT_NE(drive, '\0');
    scratch->write_file("plant2", "a file, not a directory");
    const struct {
        const char *what;
        std::string directory;
        std::string why;  // after "cannot be reached: "
    } cases[] = {
        {"no such project directory", scratch->path() + "plant1\\",
         system_text(ERROR_PATH_NOT_FOUND)},
        {"a drive letter not mapped", std::string(1, drive) + ":\\plant1\\",
         system_text(ERROR_PATH_NOT_FOUND) + " There is no drive " + drive + ": for this account."},
        {"a file in place of the project directory", scratch->path() + "plant2\\",
         "It is a file, not a directory."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = c.directory + "queue.lst";
        std::string reason = "Its directory " + c.directory + " cannot be reached: " + c.why;
        std::string said = path + " could not be read: " + reason + "\n";
        std::string stamp_line = "\nqueue.lst: unreadable " + path + ": " + reason + "\n";

        // The header alone, and the reason as the run's only message.
        EXPECT_EQ(run_trellis("-apply", 3, c.directory), "product\tqueue\tresult\tdetail\n");
        EXPECT_EQ(messages_after_stamp(messages), "No queue was created: " + said);
        EXPECT_NE(messages.find(stamp_line), std::string::npos) << messages;
        EXPECT_EQ(run_trellis("-sync", 3, c.directory), "product\tqueue\tresult\tdetail\n");
        EXPECT_EQ(messages_after_stamp(messages), "No queue was created or replaced: " + said);
        EXPECT_NE(messages.find(stamp_line), std::string::npos) << messages;
        std::string table = run_trellis("-list", 0, c.directory);
        EXPECT_NE(messages.find(stamp_line), std::string::npos) << messages;
        EXPECT_NE(table.find("\nZY_Model\tyes\tZYmodel_builder\tno\t-\t-\t-\tmissing\n"),
                  std::string::npos)
            << table;

        EXPECT_EQ(describe_queues(service_queues()), before);
        EXPECT_FALSE(journal_has_ordinal("4"));
        EXPECT_FALSE(journal_has_ordinal("7"));
    }
}

// Saved as UTF-16 by an editor, queue.lst is read as the text it is; with a
// character that the ANSI code page cannot hold it is refused with that
// reason, never taken for a file without sections.
TEST_F(QueueListWhole, AQueueListInUtf16IsReadAsItsTextOrRefused)
{
    if (GetACP() == CP_UTF8)
        GTEST_SKIP() << "a UTF-8 code page holds every character";
    scratch->write_file("project\\queue.lst",
                        utf16(std::string(QUEUE_LIST) + "# \\ud83d\\ude00\r\n"));
    std::string table = run_trellis("-sync", 3, project);
    EXPECT_EQ(table, "product\tqueue\tresult\tdetail\n");
    EXPECT_EQ(messages_after_stamp(messages).rfind(
                  "No queue was created or replaced: " + queue_list +
                      " could not be read: It is UTF-16 text holding characters that "
                      "the system's ANSI code page (",
                  0),
              0u)
        << messages;
    EXPECT_EQ(describe_queues(service_queues()), before);

    scratch->write_file("project\\queue.lst", utf16(QUEUE_LIST));
    table = run_trellis("-sync", 0, project);
    EXPECT_EQ(table.find("ZYarchival"), std::string::npos) << "left as it is:\n" << table;
    EXPECT_NE(table.find("\nZY_Model\tZYmodel_builder\tcreated\tpipe queue to PLOTSRV\n"),
              std::string::npos)
        << table;
    EXPECT_NE(messages.find("\nqueue.lst: read " + queue_list + ", "), std::string::npos)
        << messages;
    EXPECT_FALSE(journal_has_ordinal("7"));
}

// An editor saves queue.lst in place (truncate, write half, pause, write the
// rest) over and over while -sync runs a hundred times. A run either reads
// the whole file (ZYmodel_builder created as a pipe queue, ZYarchival left)
// or, when the file kept changing, says so and does nothing; no run creates
// or replaces a queue from the half.
TEST_F(QueueListWhole, SyncDuringAnInPlaceSaveNeverActsOnTheHalf)
{
    scratch->write_file("project\\queue.lst", QUEUE_LIST);
    struct Editor {
        std::string path;
        std::atomic<bool> stop{false};
        std::atomic<int> saves{0};
        static DWORD WINAPI save_over_and_over(void *arg)
        {
            Editor *editor = static_cast<Editor *>(arg);
            std::string content = QUEUE_LIST;
            DWORD half = static_cast<DWORD>(content.size() / 2);
            DWORD rest = static_cast<DWORD>(content.size()) - half;
            unsigned seed = 12345;
            while (!editor->stop) {
                HANDLE file = CreateFileA(editor->path.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                          nullptr, TRUNCATE_EXISTING, 0, nullptr);
                if (file != INVALID_HANDLE_VALUE) {
                    DWORD written = 0;
                    WriteFile(file, content.data(), half, &written, nullptr);
                    Sleep(HALF_WAY_PAUSE_MS);
                    WriteFile(file, content.data() + half, rest, &written, nullptr);
                    CloseHandle(file);
                    editor->saves++;
                }
                seed = seed * 1103515245u + 12345u;
                Sleep(REST_LEAST_MS + (seed >> 16) % REST_SPREAD_MS);
            }
            return 0;
        }
    } editor;
    editor.path = queue_list;
    std::string trellis = install_trellis(built, scratch->path() + "bin\\", WITH_BOTH);
    ASSERT_FALSE(trellis.empty());
    HANDLE thread = CreateThread(nullptr, 0, Editor::save_over_and_over, &editor, 0, nullptr);
    ASSERT_NE(thread, nullptr);

    int whole = 0;
    int refused = 0;
    std::vector<std::string> wrong;
    for (int i = 0; i < SYNC_RUNS; i++) {
        remove_queue("ZYmodel_builder");
        LaunchRequest request{trellis,
                              "-sync",
                              scratch->path() + "bin\\",
                              {{"PROJ_FILE", project},
                               {"PROJ_ADDR", computer_name()},
                               {"ENVIRONMENT", ""},
                               {"ZYN_UNC_FILES", ""}},
                              output_file,
                              error_file};
        ProgramRun sync;
        DWORD error = 0;
        ASSERT_TRUE(launch_program(request, &sync, &error)) << error;
        DWORD code = 0;
        bool ended = wait_program_exit(&sync, RUN_TIMEOUT_MS, &code);
        end_program(&sync);
        ASSERT_TRUE(ended) << "run " << i << " did not end";
        std::string report = text_of_file(output_file) + text_of_file(error_file);

        std::vector<ServiceQueue> queues = service_queues();
        bool archival_kept = false;
        bool builder_made = false;
        bool builder_missing = true;
        for (const ServiceQueue &queue : queues) {
            if (queue.name == "ZYarchival")
                archival_kept =
                    queue.kind == KIND_PIPE && queue.destination == "\\\\ARCH1\\ZYarchival";
            if (queue.name == "ZYmodel_builder") {
                builder_missing = false;
                builder_made = queue.kind == KIND_PIPE &&
                               queue.destination.find("PLOTSRV") != std::string::npos;
            }
        }
        if (code == 0 && archival_kept && builder_made) {
            whole++;
        } else if (code == 3 && archival_kept && builder_missing &&
                   messages_after_stamp(text_of_file(error_file))
                           .rfind("No queue was created or replaced: " + queue_list +
                                      " could not be read: It kept changing while trellis read it",
                                  0) == 0) {
            refused++;
        } else {
            wrong.push_back("run " + std::to_string(i) + ", exit code " + std::to_string(code) +
                            ":\n" + report + describe_queues(queues));
            // Put back what the run undid, for the runs after it.
            remove_queue("ZYarchival");
            registry_add_queue("ZYarchival", KIND_PIPE, "\\\\ARCH1\\ZYarchival");
        }
    }
    editor.stop = true;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);

    EXPECT_TRUE(wrong.empty()) << wrong.size() << " runs acted on what they read, the first:\n"
                               << wrong[0];
    EXPECT_GT(editor.saves, 5) << "the editor saved all along";
    EXPECT_GT(whole, 0) << "runs found the file whole between two saves";
    RecordProperty("whole", whole);
    RecordProperty("refused", refused);
    EXPECT_EQ(read_file_bytes(queue_list), QUEUE_LIST);
}
