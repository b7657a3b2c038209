// Locating queue.lst against the real zynmount.dll. Under Wine no other
// machine answers, so a mount on a node fails; this program runs with
// ENVIRONMENT set to "batch" in lower case, which is not a batch job.
#include "store/queue_list_location.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <thread>

#include "common/system_calls.h"
#include "store/project_mount.h"
#include "tests/store/velmora2_probe/velmora2_probe.h"
#include "tests/support/last_error.h"
#include "tests/support/scratch_registry.h"
#include "tests/support/scripted_user.h"
#include "tests/support/system_text.h"
#include "tests/support/temp_dir.h"

namespace {

const char SHELL_KEY[] = "SOFTWARE\\QUORVANTIS\\ZY_SHELL\\06.00";

std::string beside_this_program(const char *folder)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dir = path;
    return dir.substr(0, dir.find_last_of('\\') + 1) + folder;
}

// The suite's libraries are looked for on PATH after the program's own,
// the system and the Windows directories: a folder put first on PATH is
// where velmora2.dll comes from while the test runs.
class LibraryFolderOnPath {
public:
    explicit LibraryFolderOnPath(const std::string &dir)
    {
        char old[32768] = "";
        GetEnvironmentVariableA("PATH", old, sizeof old);
        old_ = old;
        SetEnvironmentVariableA("PATH", (dir + ";" + old_).c_str());
    }
    // Puts the whole former PATH back, so the folder counts only while the object lives: a test
    // keeps it in a named variable until the call that loads the library has returned.
    ~LibraryFolderOnPath()
    {
        SetEnvironmentVariableA("PATH", old_.c_str());
    }

private:
    std::string old_;
};

// The runtime may keep the very text given to _putenv: it must outlive
// the test.
void set_env(const char *name, const std::string &value)
{
    // A list leaves its elements where they are when it grows. In a vector of strings a
    // reallocation would move the short texts, and pointers handed to _putenv earlier would
    // dangle.
    static std::list<std::string> settings;
    settings.push_back(std::string(name) + "=" + value);
    // The runtime removes a variable that is given an empty value, so set_env(name, "") is how
    // these tests unset one.
    _putenv(settings.back().c_str());
}

class LocateQueueList : public ScratchRegistryTest {
protected:
    void SetUp() override
    {
        ScratchRegistryTest::SetUp();
        scripted_user_install();
        set_env("PROJ_FILE", "");
        set_env("PROJ_ADDR", "");
    }
    void TearDown() override
    {
        set_env("PROJ_FILE", "");
        set_env("PROJ_ADDR", "");
        restore_system_calls();
        ScratchRegistryTest::TearDown();
    }
    // A control file with these lines, named by the registry.
    std::string control_file(const std::string &lines)
    {
        std::string path = dir_.write_file("zy\\control.pl", lines);
        set_string(SHELL_KEY, "ControlFile", path);
        return path;
    }
    struct Location {
        QueueListLocation location;
        std::string path;
        std::string reason;
    };
    static Location locate()
    {
        char path[QUEUE_LIST_PATH_SIZE];
        char reason[QUEUE_LIST_LOCATION_REASON_SIZE];
        QueueListLocation location = locate_queue_list(path, sizeof path, reason, sizeof reason);
        return {location, path, reason};
    }
    // The path of a location that is known, or not configured at all.
    static std::string located()
    {
        Location got = locate();
        // These checks do not end the function, so the path still goes back to the caller and is
        // compared even when the location is wrong. The reason has to be empty here: text belongs
        // only to a location that could not be had.
        EXPECT_EQ(got.location, QUEUE_LIST_LOCATED) << got.reason;
        EXPECT_EQ(got.reason, "");
        return got.path;
    }
    static std::string file_line(const std::string &value)
    {
        // The blanks around the equals sign matter: a case below leaves them out and expects the
        // line to be ignored.
        return "$ENV{'PROJ_FILE'} = '" + value + "';\n";
    }
    static std::string addr_line(const std::string &value)
    {
        return "$ENV{'PROJ_ADDR'} = '" + value + "';\n";
    }

    TempDir dir_;
};

TEST_F(LocateQueueList, BothVariablesSetLeaveTheRegistryAlone)
{
    control_file(file_line("C:\\other\\") + addr_line(""));
    // Under the scratch HKLM the computer name is read from there.
    set_string("System\\CurrentControlSet\\Control\\ComputerName\\ActiveComputerName",
               "ComputerName", "WKS1");
    set_env("PROJ_FILE", "C:\\proj\\");
    set_env("PROJ_ADDR", "wks1");
    EXPECT_EQ(located(), "C:\\proj\\queue.lst");
    EXPECT_TRUE(scripted_user_boxes().empty());
}

// The result is the directory part of the ControlFile value plus queue.lst, though no such file
// exists. With no key, no value or a bare file name that part is empty and the path is relative. A
// forward slash ends a directory too: C:/nowhere/control.pl gives C:/nowhere/queue.lst.
TEST_F(LocateQueueList, WithoutAControlFileTheDirectoryItWouldBeIn)
{
    EXPECT_EQ(located(), "queue.lst");
    create_key(SHELL_KEY);
    EXPECT_EQ(located(), "queue.lst");

    // PROJ_FILE is set without PROJ_ADDR and must not count, since there is no control file to
    // read. In ControlFileRoute the same variable does count, because a control file is there.
    set_env("PROJ_FILE", "C:\\proj\\");
    set_string(SHELL_KEY, "ControlFile", "C:\\nowhere\\zy\\control.pl");
    EXPECT_EQ(located(), "C:\\nowhere\\zy\\queue.lst");
    set_string(SHELL_KEY, "ControlFile", "C:/nowhere/control.pl");
    EXPECT_EQ(located(), "C:/nowhere/queue.lst");
    set_string(SHELL_KEY, "ControlFile", "control.pl");
    EXPECT_EQ(located(), "queue.lst");
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST_F(LocateQueueList, ControlFileRoute)
{
    // The 3 characters of C:\, 96 letters and a closing backslash make 100, the longest project
    // directory accepted. The case with one more x, 101, falls back to plain queue.lst.
    std::string file_100 = "C:\\" + std::string(96, 'p') + "\\";
    struct Case {
        const char *name;
        std::string env_file;
        std::string lines;
        std::string expected;
    } cases[] = {
        {"environment file, file sets nothing", "C:\\proj\\", "# nothing\n", "C:\\proj\\queue.lst"},
        {"file names the project, address left empty", "", file_line("C:\\proj\\"),
         "C:\\proj\\queue.lst"},
        {"later line wins over earlier and over the environment", "C:\\env\\",
         file_line("C:\\first\\") + file_line("C:\\second\\"), "C:\\second\\queue.lst"},
        {"line without blanks is ignored", "C:\\proj\\", "$ENV{'PROJ_FILE'}='C:\\other\\';\n",
         "C:\\proj\\queue.lst"},
        {"no trailing separator", "", file_line("C:\\proj"), "C:\\projqueue.lst"},
        {"no separator at all", "", file_line("proj"), "queue.lst"},
        {"project file of 100 characters", "", file_line(file_100), file_100 + "queue.lst"},
        {"project file of 101 characters", "", file_line(file_100 + "x"), "queue.lst"},
        {"address of 27 characters", "", file_line("C:\\proj\\") + addr_line(std::string(27, 'n')),
         "queue.lst"},
    };
    // PROJ_ADDR stays unset from SetUp, so an address comes only from the lines. The file's name
    // is simply appended to a value that holds a backslash: C:\proj without a closing one becomes
    // C:\projqueue.lst.
    for (const Case &c : cases) {
        set_env("PROJ_FILE", c.env_file);
        control_file(c.lines);
        EXPECT_EQ(located(), c.expected) << c.name;
    }
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST_F(LocateQueueList, OverLongEnvironmentValuesAreRefusedWithoutMounting)
{
    // An address such as srv1 would need a mount, and a failing mount shows a box; no boxes at the
    // end therefore means the lengths were checked first. This directory has 3 + 98 = 101
    // characters, one over the limit, and the shorter refused address has 27, one over 26.
    set_env("PROJ_FILE", "C:\\" + std::string(98, 'p'));
    set_env("PROJ_ADDR", "srv1");
    EXPECT_EQ(located(), "queue.lst");
    set_env("PROJ_FILE", "C:\\proj\\");
    set_env("PROJ_ADDR", std::string(27, 'n'));
    EXPECT_EQ(located(), "queue.lst");
    set_env("PROJ_ADDR", std::string(300, 'n'));
    EXPECT_EQ(located(), "queue.lst");
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST_F(LocateQueueList, MountFailureIsShownInTheWarningBox)
{
    ASSERT_STREQ(getenv("ENVIRONMENT"), "batch");
    // A 26-character address is within the limit, so the mount is asked.
    control_file(file_line("e:\\projects\\") + addr_line(std::string(26, 'n')));
    testing::internal::CaptureStdout();
    Location got = locate();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(got.location, QUEUE_LIST_NOT_LOCATED);
    EXPECT_EQ(got.path, "queue.lst");
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    const ShownBox &box = scripted_user_boxes()[0];
    EXPECT_EQ(box.caption, "WARNING");
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_NE(box.text.find("Error Mounting RemoteName=\\\\" + std::string(26, 'n')),
              std::string::npos)
        << box.text;
    // The reason quotes the very message the box showed.
    EXPECT_NE(got.reason.find(": " + box.text), std::string::npos) << got.reason;
}

// A project that is configured but cannot be had is never taken for an
// unconfigured one: the fallback path comes with the reason.
TEST_F(LocateQueueList, ConfiguredButUnreachableCannotBeKnown)
{
    std::string control = dir_.path() + "zy\\control.pl";
    struct Case {
        const char *name;
        std::string env_file, env_addr;
        bool control_dir, held_open;  // the control file's path is a directory, or held open
        std::string expected_path;
        std::string reason_begin;
        std::string reason_part;
        size_t boxes;
    } cases[] = {
        {"control file held open without sharing", "", "", false, true,
         dir_.path() + "zy\\queue.lst", "the control file " + control + " could not be opened: ",
         system_text(ERROR_SHARING_VIOLATION), 0},
        {"a directory of the control file's name", "", "", true, false,
         dir_.path() + "zy\\queue.lst", "the control file " + control + " could not be opened: ",
         "It is a directory, not a file.", 0},
        {"mount failure, environment route", "e:\\projects\\", "srv1", false, false, "queue.lst",
         "the project directory e:\\projects\\ on srv1, named by PROJ_FILE and PROJ_ADDR, "
         "could not be mounted: ",
         "Error Mounting RemoteName=\\\\srv1\\", 1},
        {"mount failure, control file route", "", "", false, false, "queue.lst",
         "the project directory e:\\projects\\ on srv1, named by the control file " + control +
             ", could not be mounted: ",
         "Error Mounting RemoteName=\\\\srv1\\", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One of these two calls fails for either kind of leftover, which does not matter:
        // together they clear the path whether the case before left a directory or a file there.
        RemoveDirectoryA(control.c_str());
        DeleteFileA(control.c_str());
        set_env("PROJ_FILE", c.env_file);
        set_env("PROJ_ADDR", c.env_addr);
        if (c.control_dir) {
            // CreateDirectoryA makes only the last part of a path, so zy must exist already. The
            // first case writes a control file there; a directory case cannot be put before it.
            CreateDirectoryA(control.c_str(), nullptr);
            set_string(SHELL_KEY, "ControlFile", control);
        } else {
            // In the environment route the file names the same project as the variables, so only
            // the words "named by PROJ_FILE and PROJ_ADDR" in the reason tell which source was
            // used.
            control_file(file_line("e:\\projects\\") + addr_line("srv1"));
        }
        // Share mode 0 makes other opens for reading fail with a sharing violation until the
        // handle is closed, and that is the system text the case looks for.
        HANDLE held = c.held_open ? CreateFileA(control.c_str(), GENERIC_READ, 0, nullptr,
                                                OPEN_EXISTING, 0, nullptr)
                                  : INVALID_HANDLE_VALUE;
        ASSERT_EQ(held != INVALID_HANDLE_VALUE, c.held_open);
        size_t boxes_before = scripted_user_boxes().size();
        poison_last_error();
        Location got = locate();
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        EXPECT_EQ(got.location, QUEUE_LIST_NOT_LOCATED);
        EXPECT_EQ(got.path, c.expected_path);
        EXPECT_EQ(got.reason.substr(0, c.reason_begin.size()), c.reason_begin) << got.reason;
        EXPECT_NE(got.reason.find(c.reason_part, c.reason_begin.size()), std::string::npos)
            << got.reason;
        EXPECT_EQ(scripted_user_boxes().size() - boxes_before, c.boxes) << "mount warnings";
    }
    RemoveDirectoryA(control.c_str());
}

TEST(ShowMountWarning, CallsOrdinal333WithTheSuitesArguments)
{
    LibraryFolderOnPath on_path(beside_this_program("probe"));
    // Windows keeps one copy of a module per process, so the warning's call is recorded in the
    // very copy that probe_last_call reads. The test's own reference keeps that copy loaded until
    // FreeLibrary.
    HMODULE probe = LoadLibraryA((beside_this_program("probe") + "\\velmora2.dll").c_str());
    ASSERT_NE(probe, nullptr);
    ProbeLastCall last_call = (ProbeLastCall)(void *)GetProcAddress(probe, "probe_last_call");
    ASSERT_NE(last_call, nullptr);
    show_mount_warning("No route to srv1");
    const ProbeCall *call = last_call();
    EXPECT_EQ(call->calls, 1);
    int numbers[] = {1, -1, -1, 3, 2, 3, 40};
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(call->numbers[i], numbers[i]) << "integer " << i;
    EXPECT_STREQ(call->title, "WARNING");
    EXPECT_STREQ(call->title_font, "dutch801b");
    EXPECT_EQ(call->title_size, 30.0);
    EXPECT_STREQ(call->text, "No route to srv1");
    EXPECT_STREQ(call->text_font, "dutch801i");
    EXPECT_EQ(call->text_size, 18.0);
    FreeLibrary(probe);
}

namespace {

// A message box titled "WARNING" of the given thread: other test programs
// on the desktop show boxes of that title too.
BOOL CALLBACK match_warning_box(HWND window, LPARAM found)
{
    char caption[16] = "";
    char kind[16] = "";
    GetWindowTextA(window, caption, sizeof caption);
    GetClassNameA(window, kind, sizeof kind);
    // #32770 is the window class of dialogs, message boxes included. A longer caption is cut to 15
    // characters, which still cannot equal WARNING.
    if (strcmp(caption, "WARNING") != 0 || strcmp(kind, "#32770") != 0)
        return TRUE;
    *(HWND *)found = window;
    return FALSE;
}

HWND warning_box_of(DWORD thread)
{
    HWND found = nullptr;
    EnumThreadWindows(thread, match_warning_box, (LPARAM)&found);
    return found;
}

}  // namespace

TEST(ShowMountWarning, StandInShowsTheTextUnderWarning)
{
    LibraryFolderOnPath on_path(beside_this_program("standin"));
    std::string seen;
    // Taken on the thread that will show the box; inside the lambda it would be the id of the
    // polling thread, which shows none.
    DWORD shown_by = GetCurrentThreadId();
    std::thread user([&seen, shown_by] {
        for (int i = 0; i < 500; i++) {
            HWND box = warning_box_of(shown_by);
            if (box != nullptr) {
                char text[256] = "";
                GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                seen = text;
                // Posted, not sent: it acts as a press of OK, and this thread does not wait for
                // the box to handle it.
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(20);
        }
    });
    show_mount_warning("No route to srv1");
    // The join comes before seen is read, because the other thread writes it.
    user.join();
    EXPECT_EQ(seen, "No route to srv1");
}

// No library folder is put on PATH here, and the tests before have put the old PATH back, so the
// warning has to fall back to the message box, which is scripted.
TEST(ShowMountWarning, WithoutTheFormsLibraryAPlainBox)
{
    scripted_user_install();
    show_mount_warning("No route to srv1");
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    EXPECT_EQ(scripted_user_boxes()[0].caption, "WARNING");
    EXPECT_EQ(scripted_user_boxes()[0].text, "No route to srv1");
    restore_system_calls();
}

}  // namespace
