// Two workstations of one project save queue.lst at the same moment: two
// trellis.exe processes read the same file, each configures ZY_Clash on a
// node of its own, and both answer Yes to the save question together. Over
// several rounds the file must always be one writer's complete content, the
// writer whose content was replaced must have been asked or told so, and no
// temporary file may be left in the project directory. A saver ended at any
// moment after its Yes leaves the file whole, the old or the new; and a
// third program that replaces the file every millisecond never sees one of
// its versions put back over a newer one, nor a moment without the file.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/resource_ids.h"
#include "tests/e2e/workstation_test.h"

namespace {

const char REPLACE_QUESTION[] = "Replace it with this configuration?";
const char FAILURE_START[] = "The configuration could not be saved to ";
const char LEFT_UNCHANGED[] = "The file was left unchanged.";
// ZY_Clash stays local in it, so that "Remote Node:" is ticked by the click.
const char OLD_CONTENT[] = "[ZY_Model Queues]\r\nnode=OLDSRV\r\n";
const int ROUNDS = 6;
const int KILL_ROUNDS = 42;
const int KILL_LATEST_MS = 20;
const int THIRD_WRITER_ROUNDS = 3;
const char THIRD_PREFIX[] = "[ZY_Model Queues]\r\nnode=V";
const DWORD TIMEOUT_MS = 20000;
const DWORD EXIT_CODE_EXIT = 2;

// The file Exit + Yes writes with ZY_Clash on node, the ZYreport slots of
// ZY_Projec and ZY_Report sharing it, and ZY_Model as the old file had it.
std::string saved_content(const std::string &node)
{
    const char *sections[] = {"Data", "Design", "Draw", "Eqp", "Iso", "2D"};
    std::string text = "[ZY_Clash Queues]\r\nnode=" + node + "\r\n";
    for (const char *s : sections)
        text += std::string("\r\n[ZY_") + s + " Queues]\r\nnode=\r\n";
    text += "\r\n[ZY_Model Queues]\r\nnode=OLDSRV\r\n";
    text += "\r\n[ZY_Projec Queues]\r\nnode=\r\nZYreport=" + node + "\r\n";
    text += "\r\n[ZY_Report Queues]\r\nnode=" + node + "\r\n";
    text += "\r\n[ZY_Review Queues]\r\nnode=\r\n\r\n[ZY_Shell Queues]\r\nnode=\r\n";
    return text;
}

// The version number of a third writer's content; 0 for any other.
long third_version(const std::string &content)
{
    if (content.compare(0, sizeof THIRD_PREFIX - 1, THIRD_PREFIX) != 0)
        return 0;
    return strtol(content.c_str() + sizeof THIRD_PREFIX - 1, nullptr, 10);
}

// A thread that takes one step every millisecond or so until it is stopped:
// the pause lets go of queue.lst between two reads, as Windows lets no one
// replace a file while it is open, so a reader that never let go would only
// stop every writer.
struct Loop {
    void (*step)(void *self) = nullptr;
    void *self = nullptr;
    std::atomic<bool> stop{false};
    HANDLE thread = nullptr;
};

DWORD WINAPI run_loop(void *arg)
{
    Loop *loop = static_cast<Loop *>(arg);
    while (!loop->stop) {
        loop->step(loop->self);
        Sleep(1);
    }
    return 0;
}

void start_loop(Loop *loop, void (*step)(void *self), void *self)
{
    loop->step = step;
    loop->self = self;
    loop->thread = CreateThread(nullptr, 0, run_loop, loop, 0, nullptr);
}

void finish_loop(Loop *loop)
{
    loop->stop = true;
    WaitForSingleObject(loop->thread, INFINITE);
    CloseHandle(loop->thread);
}

// Reads queue.lst over and over while a save runs, as other workstations
// would, and keeps what it found that must never be.
struct Watcher {
    std::string path;
    std::vector<std::string> allowed;  // whole versions; a third writer's are allowed too
    int reads = 0;
    int missing = 0;
    std::vector<std::string> strange;    // neither a whole version nor a third writer's
    std::vector<std::string> backwards;  // a third writer's version older than one seen before
    long newest = 0;
    Loop loop;

    void look()
    {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_NOT_FOUND)
                missing++;
            return;
        }
        char block[4096];
        DWORD count = 0;
        BOOL ok = ReadFile(file, block, sizeof block, &count, nullptr);
        CloseHandle(file);
        if (!ok)
            return;
        reads++;
        std::string content(block, count);
        long version = third_version(content);
        if (version > 0) {
            if (version < newest)
                backwards.push_back(std::to_string(version) + " after " + std::to_string(newest));
            newest = std::max(newest, version);
        } else if (std::find(allowed.begin(), allowed.end(), content) == allowed.end()) {
            strange.push_back(content);
        }
    }
    static void look_once(void *self)
    {
        static_cast<Watcher *>(self)->look();
    }
};

// Begins watching queue.lst at path through a save from OLD_CONTENT to the
// content of the saver on node.
void start_watching(Watcher *watcher, const std::string &path, const std::string &node)
{
    watcher->path = path;
    watcher->allowed = {OLD_CONTENT, saved_content(node)};
    start_loop(&watcher->loop, Watcher::look_once, watcher);
}

// Another program that saves queue.lst its own way, every millisecond: a
// new version into a file of its own, renamed over queue.lst.
struct ThirdWriter {
    std::string path;
    long version = 0;
    Loop loop;

    std::string own() const
    {
        return path + ".third";
    }
    void write()
    {
        std::string content = THIRD_PREFIX + std::to_string(version + 1) + "\r\n";
        FILE *f = fopen(own().c_str(), "wb");
        if (f == nullptr)
            return;
        fputs(content.c_str(), f);
        fclose(f);
        // A version it could not put in place leaves nothing beside queue.lst.
        if (MoveFileExA(own().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
            version++;
        else
            DeleteFileA(own().c_str());
    }
    static void write_once(void *self)
    {
        static_cast<ThirdWriter *>(self)->write();
    }
};

// The names in the project directory other than queue.lst: what a killed
// save may leave are its temporaries, never the lock.
std::vector<std::string> left_beside(const std::string &project)
{
    std::vector<std::string> left;
    for (const std::string &name : names_in(project)) {
        if (name != "queue.lst")
            left.push_back(name);
    }
    return left;
}

// One workstation: its process, the person at it, and what it was shown
// after answering Yes to the save question.
struct Saver {
    std::string node;
    ProgramRun run;
    ScreenUser user;
    bool asked = false;  // the question about a file it had not read
    int answer = 0;      // its answer to that question
    std::vector<std::string> failures;
};

class QueueListRace : public ProjectWorkstationTest {
protected:
    void SetUp() override
    {
        ProjectWorkstationTest::SetUp();
        if (HasFatalFailure())
            return;
        install(CLASH);
        trellis = install_trellis(built, scratch->path() + "bin\\", WITH_BOTH);
        ASSERT_FALSE(trellis.empty());
    }
    void TearDown() override
    {
        for (Saver &s : savers) {
            user_detach(&s.user);
            end_program(&s.run);
        }
        WorkstationTest::TearDown();
    }

    // Started, ZY_Clash on the saver's node, Exit: the save question is open.
    void bring_to_save_question(Saver *s)
    {
        LaunchRequest request{trellis,
                              "",
                              scratch->path() + "bin\\",
                              {{"PROJ_FILE", project},
                               {"PROJ_ADDR", computer_name()},
                               {"ENVIRONMENT", ""},
                               {"ZYN_UNC_FILES", ""}},
                              ""};
        DWORD error = 0;
        ASSERT_TRUE(launch_program(request, &s->run, &error)) << error;
        user_attach(&s->user, s->run);
        HWND dialog = wait_ready_window(s->user, MAIN_CAPTION, TIMEOUT_MS);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(click_control(&s->user, dialog, IDC_PRODUCT_CLASH), Settled::IDLE);
        ASSERT_EQ(click_control(&s->user, dialog, IDC_REMOTE_NODE), Settled::IDLE);
        ASSERT_EQ(type_into_combo(&s->user, dialog, IDC_NODE_LIST, s->node), Settled::IDLE);
        ASSERT_EQ(move_focus_on(&s->user, dialog), Settled::IDLE);
        ASSERT_EQ(click_control(&s->user, dialog, IDC_EXIT_BUTTON), Settled::BOX_OPEN);
        HWND box = wait_message_box(s->user, TIMEOUT_MS);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(message_box_text(box), SAVE_QUESTION);
    }

    // Answers whatever the saver shows next until it ends: the question
    // with answer, a failure with OK.
    void follow_to_the_end(Saver *s, int answer)
    {
        for (;;) {
            Settled settled = user_settle(&s->user, TIMEOUT_MS);
            if (settled != Settled::BOX_OPEN) {
                ASSERT_TRUE(settled == Settled::EXITED || settled == Settled::IDLE)
                    << settled_name(settled);
                break;
            }
            HWND box = wait_message_box(s->user, TIMEOUT_MS);
            ASSERT_NE(box, nullptr);
            ASSERT_EQ(window_caption(box), MESSAGE_CAPTION);
            std::string text = message_box_text(box);
            Settled after;
            if (text.find(FAILURE_START) != 0) {
                EXPECT_EQ(text.find(project + "queue.lst\n\n"), 0u) << text;
                EXPECT_NE(text.find(REPLACE_QUESTION), std::string::npos) << text;
                s->asked = true;
                s->answer = answer;
                ASSERT_TRUE(press_box_button(&s->user, box, answer, &after));
            } else {
                s->failures.push_back(text);
                ASSERT_TRUE(press_box_button(&s->user, box, IDOK, &after));
            }
        }
        DWORD code = 0;
        ASSERT_TRUE(wait_program_exit(&s->run, TIMEOUT_MS, &code));
        EXPECT_EQ(code, EXIT_CODE_EXIT);
    }

    std::string trellis;
    Saver savers[2];
};

}  // namespace

TEST_F(QueueListRace, TwoSaversAtOnceNeverLoseAFileUnasked)
{
    savers[0].node = "SRV1";
    savers[1].node = "SRV2";
    std::string path = project + "queue.lst";
    for (int round = 0; round < ROUNDS; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        scratch->write_file("project\\queue.lst", OLD_CONTENT);
        for (Saver &s : savers) {
            s.asked = false;
            s.answer = 0;
            s.failures.clear();
            bring_to_save_question(&s);
            if (HasFatalFailure())
                return;
        }
        // Both press Yes in the same moment.
        HWND yes[2];
        for (int i = 0; i < 2; i++)
            yes[i] = GetDlgItem(wait_message_box(savers[i].user, TIMEOUT_MS), IDYES);
        for (HWND button : yes)
            PostMessageA(button, BM_CLICK, 0, 0);
        for (HWND button : yes) {
            DWORD start = now_ms();
            while (IsWindow(button) && now_ms() - start < TIMEOUT_MS)
                Sleep(1);
        }
        // The one asked about the other's file answers Yes and No in turn.
        int answer = round % 2 == 0 ? IDYES : IDNO;
        for (Saver &s : savers) {
            follow_to_the_end(&s, answer);
            if (HasFatalFailure())
                return;
            user_detach(&s.user);
            end_program(&s.run);
        }

        std::string final_content = read_file_bytes(path);
        int winner = final_content == saved_content("SRV1")   ? 0
                     : final_content == saved_content("SRV2") ? 1
                                                              : -1;
        ASSERT_NE(winner, -1) << "queue.lst holds neither save:\n" << final_content;
        const Saver &won = savers[winner];
        const Saver &lost = savers[1 - winner];
        // The file is the winner's: it replaced what it read, or was asked.
        EXPECT_TRUE(!won.asked || won.answer == IDYES);
        EXPECT_TRUE(won.failures.empty()) << won.failures[0];
        // When the other's save went through too, the winner replaced it
        // only after a Yes; otherwise the other was asked and said No, or
        // was told its save did not happen.
        bool lost_saved = (!lost.asked || lost.answer == IDYES) && lost.failures.empty();
        if (lost_saved) {
            EXPECT_TRUE(won.asked && won.answer == IDYES)
                << won.node << " replaced " << lost.node << "'s save unasked";
        }
        // Nobody is told the file was left unchanged unless they chose so.
        for (const Saver &s : savers) {
            bool chose_to_keep = s.asked && s.answer == IDNO;
            for (const std::string &failure : s.failures) {
                if (!chose_to_keep) {
                    EXPECT_EQ(failure.find(LEFT_UNCHANGED), std::string::npos) << failure;
                }
            }
        }
        EXPECT_EQ(names_in(project), std::vector<std::string>{"queue.lst"});
    }
}

TEST_F(QueueListRace, SaverKilledAfterYesLeavesTheFileWhole)
{
    Saver &s = savers[0];
    s.node = "SRV1";
    std::string path = project + "queue.lst";
    int saved = 0;
    for (int round = 0; round < KILL_ROUNDS; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        scratch->write_file("project\\queue.lst", OLD_CONTENT);
        bring_to_save_question(&s);
        if (HasFatalFailure())
            return;
        Watcher watcher;
        start_watching(&watcher, path, s.node);
        HWND yes = GetDlgItem(wait_message_box(s.user, TIMEOUT_MS), IDYES);
        PostMessageA(yes, BM_CLICK, 0, 0);
        Sleep(static_cast<DWORD>(round % (KILL_LATEST_MS + 1)));
        TerminateProcess(s.run.info.hProcess, 1);
        WaitForSingleObject(s.run.info.hProcess, TIMEOUT_MS);
        user_detach(&s.user);
        end_program(&s.run);
        finish_loop(&watcher.loop);

        EXPECT_EQ(watcher.missing, 0) << "queue.lst was missing " << watcher.missing << " times";
        EXPECT_TRUE(watcher.strange.empty()) << "queue.lst held:\n" << watcher.strange[0];
        std::string final_content = read_file_bytes(path);
        ASSERT_TRUE(final_content == OLD_CONTENT || final_content == saved_content(s.node))
            << final_content;
        saved += final_content == OLD_CONTENT ? 0 : 1;
        for (const std::string &name : left_beside(project)) {
            EXPECT_EQ(name.find("queue.lst."), 0u) << name;
            EXPECT_NE(name.find(".tmp"), std::string::npos) << name;
            DeleteFileA((project + name).c_str());
        }
    }
    // The kills fell before and after the replace.
    EXPECT_GT(saved, 0);
    EXPECT_LT(saved, KILL_ROUNDS);
}

TEST_F(QueueListRace, ThirdWriterEveryMillisecondIsNeverUndone)
{
    Saver &s = savers[0];
    s.node = "SRV1";
    std::string path = project + "queue.lst";
    for (int round = 0; round < THIRD_WRITER_ROUNDS; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        scratch->write_file("project\\queue.lst", OLD_CONTENT);
        s.asked = false;
        s.failures.clear();
        bring_to_save_question(&s);
        if (HasFatalFailure())
            return;
        ThirdWriter third;
        third.path = path;
        start_loop(&third.loop, ThirdWriter::write_once, &third);
        Watcher watcher;
        start_watching(&watcher, path, s.node);
        HWND yes = GetDlgItem(wait_message_box(s.user, TIMEOUT_MS), IDYES);
        PostMessageA(yes, BM_CLICK, 0, 0);
        for (DWORD start = now_ms(); IsWindow(yes) && now_ms() - start < TIMEOUT_MS;)
            Sleep(1);
        // Yes to every question about the third writer's versions.
        follow_to_the_end(&s, IDYES);
        finish_loop(&third.loop);
        finish_loop(&watcher.loop);
        user_detach(&s.user);
        end_program(&s.run);
        if (HasFatalFailure())
            return;

        EXPECT_GT(third.version, 0);
        EXPECT_GT(watcher.reads, 0);
        EXPECT_EQ(watcher.missing, 0) << "queue.lst was missing " << watcher.missing << " times";
        EXPECT_TRUE(watcher.backwards.empty()) << "a version came back: " << watcher.backwards[0];
        EXPECT_TRUE(watcher.strange.empty()) << "queue.lst held:\n" << watcher.strange[0];
        // Told what happened when the save did not go through.
        for (const std::string &failure : s.failures)
            EXPECT_NE(failure.find("kept changing it"), std::string::npos) << failure;
        EXPECT_TRUE(left_beside(project).empty());
    }
}
