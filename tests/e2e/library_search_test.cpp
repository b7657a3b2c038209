// Where trellis.exe takes the suite's libraries from: never from the current
// directory (which can be a project's network drive) nor from a relative
// PATH entry, even when a library of the right name lies there; from its own
// directory, or else from an absolute PATH entry. zynmount.dll, its own
// library, only from its own directory.
#include <algorithm>
#include <cstdio>

#include "common/resource_ids.h"
#include "tests/e2e/workstation_test.h"

namespace {

const char MOUNT_FAILURE[] = "Error Mounting RemoteName=\\\\NOSUCHNODE\\";

bool file_exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class LibrarySearch : public WorkstationTest {
protected:
    void SetUp() override
    {
        WorkstationTest::SetUp();
        built = built_binaries();
        decoy = env_or_empty("DECOY_DLL");
        ASSERT_FALSE(built.trellis.empty()) << "TRELLIS_EXE names no program";
        ASSERT_FALSE(decoy.empty()) << "DECOY_DLL names no library";
        registry_create_key(SERVICE_KEY);
        install(CLASH);
        // The directory trellis is started from: the project directory.
        current = scratch->make_dir("project") + "\\";
    }

    // Decoys of both libraries in dir.
    void plant_decoys(const std::string &dir)
    {
        CreateDirectoryA(dir.c_str(), nullptr);
        for (const char *name : {"jobvex.dll", "velmora2.dll"})
            ASSERT_TRUE(copy_file_to(decoy, dir + name)) << dir << name;
    }
    void expect_no_decoy_loaded(const std::string &dir)
    {
        for (const char *name : {"jobvex.dll", "velmora2.dll"})
            EXPECT_FALSE(file_exists(dir + name + ".loaded")) << "loaded: " << dir << name;
    }

    void start_trellis(int libraries, const std::string &address, const std::string &path,
                       const std::string &arguments = "")
    {
        std::string trellis = install_trellis(built, scratch->path() + "bin\\", libraries);
        ASSERT_FALSE(trellis.empty()) << "installing the binaries";
        START_PROGRAM(trellis, arguments, current,
                      (std::vector<std::pair<std::string, std::string>>{{"PROJ_FILE", current},
                                                                        {"PROJ_ADDR", address},
                                                                        {"ENVIRONMENT", ""},
                                                                        {"ZYN_UNC_FILES", ""},
                                                                        {"PATH", path}}));
    }

    // ZY_Clash ticked on node SRV1, then OK and Yes to saving.
    void create_clash_queues_on_srv1(bool mount_fails)
    {
        HWND dialog = WAIT_WINDOW(MAIN_CAPTION);
        ASSERT_NE(dialog, nullptr);
        USER_DOES(click_control(&user, dialog, IDC_PRODUCT_CLASH));
        USER_DOES(click_control(&user, dialog, IDC_REMOTE_NODE));
        USER_DOES(type_into_combo(&user, dialog, IDC_NODE_LIST, "SRV1"));
        USER_DOES(move_focus_on(&user, dialog));
        USER_MEETS_BOX(click_control(&user, dialog, IDC_OK_BUTTON));
        EXPECT_BOX(MESSAGE_CAPTION, SAVE_QUESTION, IDYES);
        if (mount_fails) {
            EXPECT_BOX_CONTAINING("WARNING", MOUNT_FAILURE, IDOK);
            EXPECT_BOX_CONTAINING(MESSAGE_CAPTION, "trellis could not know where queue.lst is",
                                  IDYES);
        }
        EXPECT_EXIT_CODE(0u);
        EXPECT_EQ(describe_queues(service_queues()),
                  describe_queues({{"ZYclash_checker", 2, "ZYclash_checker@SRV1", ""},
                                   {"ZYclash_server", 2, "ZYclash_server@SRV1", ""},
                                   {"ZYreport", 2, "ZYreport@SRV1", ""}}));
    }

    static std::string system_path()
    {
        char path[32768] = "";
        GetEnvironmentVariableA("PATH", path, sizeof path);
        return path;
    }

    BuiltBinaries built;
    std::string decoy;
    std::string current;
};

}  // namespace

// The project's node cannot be reached, so the forms library is loaded for
// the mount warning as well as the batch service's library for the queues.
TEST_F(LibrarySearch, DecoysInTheCurrentDirectoryAreNeverLoaded)
{
    plant_decoys(current);
    start_trellis(WITH_BOTH, "NOSUCHNODE", ".;" + system_path());
    EXPECT_BOX_CONTAINING("WARNING", MOUNT_FAILURE, IDOK);
    create_clash_queues_on_srv1(true);
    expect_no_decoy_loaded(current);
}

TEST_F(LibrarySearch, TheOnlyJobvexOnPathIsLoadedAndRelativeEntriesAreSkipped)
{
    plant_decoys(current);
    plant_decoys(current + "libs\\");
    std::string service = scratch->make_dir("service") + "\\";
    ASSERT_TRUE(copy_file_to(built.jobvex, service + "jobvex.dll"));
    start_trellis(WITH_VELMORA2, computer_name(), "libs;.;" + service + ";" + system_path());
    create_clash_queues_on_srv1(false);
    expect_no_decoy_loaded(current);
    expect_no_decoy_loaded(current + "libs\\");
}

// With no zynmount.dll beside trellis.exe, one in the current directory and
// on PATH is never loaded: the run says where it looked and does nothing,
// in a box, or without windows in one line of its output.
TEST_F(LibrarySearch, ZynmountElsewhereThanBesideTrellisIsNeverLoaded)
{
    ASSERT_TRUE(copy_file_to(decoy, current + "zynmount.dll"));
    std::string path = current + ";.;" + system_path();
    std::string looked_at =
        "zynmount.dll could not be loaded from " + scratch->path() + "bin\\zynmount.dll: ";
    start_trellis(WITH_BOTH | WITHOUT_ZYNMOUNT, computer_name(), path);
    EXPECT_BOX_CONTAINING("ERROR", looked_at, IDOK);
    EXPECT_EXIT_CODE(3u);

    output_file = scratch->path() + "report.txt";
    error_file = scratch->path() + "errors.txt";
    start_trellis(WITH_BOTH | WITHOUT_ZYNMOUNT, computer_name(), path, "-list");
    EXPECT_EXIT_CODE(3u);
    EXPECT_TRUE(windows_seen.empty()) << "a window: " << windows_seen[0];
    EXPECT_EQ(text_of_file(output_file), "");
    // The run's first line, then the one that says where it looked.
    std::string messages = text_of_file(error_file);
    size_t second = messages.find('\n') + 1;
    EXPECT_EQ(messages.find("ERROR: " + looked_at, second), second) << messages;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 2) << messages;

    EXPECT_FALSE(file_exists(current + "zynmount.dll.loaded")) << "the decoy was loaded";
    EXPECT_TRUE(service_queues().empty());
}
