// Which libraries a run of trellis.exe loads, read from Wine's loader trace:
// each run is started with WINEDEBUG=+pid,+loaddll, and this program runs
// with its own debug output and that of every program it starts in the
// file TRELLIS_DEBUG_LOG names (tests/e2e/with_wine_debug_log.sh). The runs
// without windows, which log-on scripts and distribution jobs start on
// every workstation, load neither user32.dll nor gdi32.dll nor
// comctl32.dll; the dialog still does. zynmount.dll comes from trellis's
// own directory.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/resource_ids.h"
#include "tests/e2e/workstation_test.h"

namespace {

const char QUEUE_LIST[] = "[ZY_Clash Queues]\r\nnode=\r\n\r\n[ZY_Model Queues]\r\nnode=\r\n";
const char LOADER_TRACE[] = "+pid,+loaddll";
const char *const WINDOW_LIBRARIES[] = {"user32.dll", "gdi32.dll", "comctl32.dll"};

std::string debug_log_path()
{
    const char *path = getenv("TRELLIS_DEBUG_LOG");
    return path != nullptr ? path : "";
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return (char)std::tolower(c); });
    return text;
}

// Wine's quoting of the path undone: it doubles each backslash.
std::string unquoted(const std::string &quoted)
{
    std::string text;
    for (size_t i = 0; i < quoted.size(); i++) {
        if (quoted[i] == '\\' && i + 1 < quoted.size())
            i++;
        text += quoted[i];
    }
    return text;
}

// The full paths, in lower case, of the libraries that the process loaded,
// from its lines of the trace after offset: "<pid>:<tid>:trace:loaddll:...
// Loaded L"<path>" at ...".
std::vector<std::string> loaded_by(DWORD process_id, size_t offset)
{
    std::string log = read_file_bytes(debug_log_path());
    char prefix[16];
    snprintf(prefix, sizeof prefix, "%04lx:", (unsigned long)process_id);
    std::vector<std::string> paths;
    size_t at = offset;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos)
            end = log.size();
        std::string line = log.substr(at, end - at);
        at = end + 1;
        size_t loaded = line.find(":loaddll:");
        size_t name = line.find(" Loaded L\"");
        if (line.compare(0, strlen(prefix), prefix) != 0 || loaded == std::string::npos ||
            name == std::string::npos)
            continue;
        size_t close = line.find('"', name + 10);
        if (close != std::string::npos)
            paths.push_back(lower(unquoted(line.substr(name + 10, close - name - 10))));
    }
    return paths;
}

std::string file_name(const std::string &path)
{
    return path.substr(path.find_last_of('\\') + 1);
}

bool loaded(const std::vector<std::string> &paths, const std::string &library)
{
    for (const std::string &path : paths) {
        if (file_name(path) == library)
            return true;
    }
    return false;
}

std::string listed(const std::vector<std::string> &paths)
{
    std::string text;
    for (const std::string &path : paths)
        text += "\n  " + path;
    return text;
}

class LoadedModules : public ProjectWorkstationTest {
protected:
    void SetUp() override
    {
        ProjectWorkstationTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(debug_log_path().empty()) << "TRELLIS_DEBUG_LOG names no file";
        install(CLASH);
        install(MODEL);
        scratch->write_file("project\\queue.lst", QUEUE_LIST);
        bin = scratch->path() + "bin\\";
        ASSERT_FALSE(install_trellis(built, bin, WITH_BOTH).empty()) << "installing the binaries";
    }

    // Starts trellis.exe from its directory with the loader traced.
    void start_traced(const std::string &arguments)
    {
        offset = read_file_bytes(debug_log_path()).size();
        START_PROGRAM(
            bin + "trellis.exe", arguments, bin,
            (std::vector<std::pair<std::string, std::string>>{{"PROJ_FILE", project},
                                                              {"PROJ_ADDR", computer_name()},
                                                              {"ENVIRONMENT", ""},
                                                              {"ZYN_UNC_FILES", ""},
                                                              {"WINEDEBUG", LOADER_TRACE}}));
        process_id = run.info.dwProcessId;
    }

    // What the run that ended loaded; it loaded trellis.exe itself, or the
    // trace was not read.
    std::vector<std::string> modules()
    {
        std::vector<std::string> paths = loaded_by(process_id, offset);
        EXPECT_TRUE(loaded(paths, "trellis.exe")) << "no loader trace of the run";
        return paths;
    }

    void expect_zynmount_from_bin(const std::vector<std::string> &paths)
    {
        std::vector<std::string> zynmount;
        for (const std::string &path : paths) {
            if (file_name(path) == "zynmount.dll")
                zynmount.push_back(path);
        }
        EXPECT_EQ(zynmount, std::vector<std::string>{lower(bin) + "zynmount.dll"});
    }

    std::string bin;
    size_t offset = 0;
    DWORD process_id = 0;
};

}  // namespace

// In order on one workstation: -apply creates the missing queues, after
// which -sync, -check and -q have nothing to do.
TEST_F(LoadedModules, RunsWithoutWindowsLoadNoWindowLibrary)
{
    struct Case {
        const char *arguments;
        DWORD exit_code;
        bool binds_zynmount;
    };
    const Case cases[] = {
        {"-list", 0, true}, {"-apply", 0, true}, {"-sync", 0, true},      {"-check", 0, true},
        {"-q", 4, true},    {"-?", 0, false},    {"-list now", 5, false},
    };
    output_file = scratch->path() + "output.txt";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        windows_seen.clear();
        start_traced(c.arguments);
        EXPECT_EXIT_CODE(c.exit_code);
        EXPECT_TRUE(windows_seen.empty()) << "a window: " << windows_seen[0];
        std::vector<std::string> paths = modules();
        for (const char *library : WINDOW_LIBRARIES)
            EXPECT_FALSE(loaded(paths, library)) << library << " among" << listed(paths);
        if (c.binds_zynmount)
            expect_zynmount_from_bin(paths);
    }
}

// The same trace shows the window system where there is a window: the
// dialog, and -q when a product lacks its queues.
TEST_F(LoadedModules, TheDialogLoadsTheWindowSystem)
{
    for (const char *arguments : {"", "-q"}) {
        SCOPED_TRACE(arguments);
        start_traced(arguments);
        HWND dialog = WAIT_WINDOW(MAIN_CAPTION);
        ASSERT_NE(dialog, nullptr);
        USER_CLOSES(click_control(&user, dialog, IDC_CANCEL_BUTTON));
        EXPECT_EXIT_CODE(1u);
        std::vector<std::string> paths = modules();
        EXPECT_TRUE(loaded(paths, "user32.dll")) << listed(paths);
        EXPECT_TRUE(loaded(paths, "gdi32.dll")) << listed(paths);
        expect_zynmount_from_bin(paths);
        user_detach(&user);
        end_program(&run);
    }
}
