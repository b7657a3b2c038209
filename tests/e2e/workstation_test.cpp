/*
 * Runs a Windows program as a separate process inside a gtest fixture, drives its windows and
 * checks its boxes, exit code, reports and registry traces. SetUp gives a test a cleared registry
 * and a scratch directory; launching fills run and attaches user to it, and the waits and
 * expectations then work through those two members. Output paths must therefore be set before the
 * launch. Failures are mostly recorded without stopping the test, so a scenario goes on after one,
 * and TearDown ends whatever still runs. The free functions turn captured text into a form that
 * can be compared.
 */
#include "tests/e2e/workstation_test.h"

#include <cstdio>
#include <cstring>

namespace {

const DWORD WINDOW_TIMEOUT_MS = 20000;
const DWORD EXIT_TIMEOUT_MS = 30000;
// Where the jobvex stand-in takes its settings and keeps its journal.
const char STANDIN_SETTINGS_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service\\Test Settings";

}  // namespace

std::string text_of_file(const std::string &path)
{
    std::string text;
    for (char c : read_file_bytes(path)) {
        // Every CR is dropped, not just one that stands before an LF.
        if (c != '\r')
            text += c;
    }
    return text;
}

bool utc_time_text(const std::string &text)
{
    int y, mo, d, h, mi, sec, ms;
    char z = 0, end = 0;
    // Eight conversions are the seven numbers and z. The ninth, end, must fail: if it succeeds,
    // something follows the Z. The widths in the format are only maximums, so the length of 24 is
    // what rejects shortened fields such as "2027-1-3T...".
    return text.size() == 24 &&
           sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c%c", &y, &mo, &d, &h, &mi, &sec, &ms,
                  &z, &end) == 8 &&
           z == 'Z';
}

// Cuts each line at its second tab and keeps the rest:
// "computer\ttime\tqueue\nPC1\t2027-01-03T01:02:03.456Z\tA\n" becomes "queue\nA\n". A wrong name
// or time is recorded as a failure but the row is still kept; only a line with fewer than two tabs
// gives up the whole table.
std::string unstamped(const std::string &table, const std::string &computer)
{
    std::string rows;
    std::string time;
    size_t at = 0;
    for (int line = 0; at < table.size(); line++) {
        size_t end = table.find('\n', at);
        if (end == std::string::npos)
            end = table.size();
        std::string row = table.substr(at, end - at);
        // When the last line has no line end, end is the table's size, so this steps past it and
        // the loop stops.
        at = end + 1;
        size_t first = row.find('\t');
        // If there was no first tab, first + 1 wraps to 0 and this search finds nothing either, so
        // the test below covers both cases.
        size_t second = row.find('\t', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            ADD_FAILURE() << "line " << line << " has no stamp: " << row;
            return "";
        }
        std::string name = row.substr(0, first);
        std::string when = row.substr(first + 1, second - first - 1);
        if (line == 0) {
            EXPECT_EQ(name + "\t" + when, "computer\ttime") << row;
        } else {
            EXPECT_EQ(name, computer) << row;
            EXPECT_TRUE(utc_time_text(when)) << row;
            if (line > 1) {
                EXPECT_EQ(when, time) << "one run, one time";
            }
            time = when;
        }
        rows += row.substr(second + 1) + "\n";
    }
    return rows;
}

std::string rows_of(const std::string &table)
{
    std::string rows = unstamped(table);
    size_t header_end = rows.find('\n');
    // The empty text that unstamped gives for a malformed table has no line end, so it comes out
    // empty here too.
    return header_end == std::string::npos ? "" : rows.substr(header_end + 1);
}

std::string messages_after_stamp(const std::string &messages)
{
    // The added line end lets the search match a code page line that opens the text, and it also
    // makes the offset right: the index of the line end found in the longer text is the index of
    // the "c" in messages. For "a\ncode page: 1\nb\n" that is 2, and the result is "b\n".
    size_t code_page = ("\n" + messages).find("\ncode page: ");
    if (code_page == std::string::npos)
        return "";
    size_t end = messages.find('\n', code_page);
    return end == std::string::npos ? "" : messages.substr(end + 1);
}

void WorkstationTest::SetUp()
{
    clear_suite_registry();
    scratch = std::make_unique<TempDir>();
}

void WorkstationTest::TearDown()
{
    if (program_running(run)) {
        HWND box = find_message_box(run.info.dwProcessId);
        if (box != nullptr)
            ADD_FAILURE() << "left open: the box \"" << window_caption(box) << "\": \""
                          << message_box_text(box) << "\"";
    }
    user_detach(&user);
    end_program(&run);
    clear_suite_registry();
    scratch.reset();
}

void ProjectWorkstationTest::SetUp()
{
    WorkstationTest::SetUp();
    built = built_binaries();
    // ASSERT leaves only this function. A derived SetUp that calls it has to ask HasFatalFailure
    // before it goes on.
    ASSERT_FALSE(built.trellis.empty()) << "TRELLIS_EXE names no program";
    project = scratch->make_dir("project") + "\\";
    queue_list = project + "queue.lst";
    control = scratch->path() + "zy\\control.pl";
    registry_create_key(SERVICE_KEY);
}

void ScriptedRunTest::SetUp()
{
    ProjectWorkstationTest::SetUp();
    if (HasFatalFailure())
        return;
    // Both paths are only stored here; start_program hands them to the launch.
    output_file = scratch->path() + "report.txt";
    error_file = scratch->path() + "errors.txt";
}

void ScriptedRunTest::keep_journal()
{
    registry_set_dword(STANDIN_SETTINGS_KEY, "Keep Journal", 1);
}

std::vector<std::string> ScriptedRunTest::journal()
{
    std::vector<std::string> lines;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, STANDIN_SETTINGS_KEY, 0, KEY_QUERY_VALUE, &key) != 0)
        return lines;
    std::vector<char> data(65536, '\0');
    // Two bytes fewer are offered than the zeroed buffer holds, so two NULs always follow the data
    // and the walk below ends even if the stored value lacks its terminators. A value too large
    // for the buffer makes the query fail and the list stays empty, as it does when the key or
    // value is missing.
    DWORD size = (DWORD)data.size() - 2;
    if (RegQueryValueExA(key, "Journal", nullptr, nullptr, (BYTE *)data.data(), &size) == 0) {
        for (const char *line = data.data(); *line != '\0'; line += strlen(line) + 1)
            lines.push_back(line);
    }
    RegCloseKey(key);
    return lines;
}

bool ScriptedRunTest::journal_has_ordinal(const char *ordinal)
{
    // The space closes the ordinal, so "1" does not match a line that begins with "12 ". Searching
    // backwards from position 0 tests the start of the line alone.
    std::string prefix = std::string(ordinal) + " ";
    for (const std::string &line : journal()) {
        if (line.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

bool ScriptedRunTest::journal_has_call(const char *ordinal, const char *queue)
{
    // Ordinal and queue are passed as one longer ordinal: "5" and "NIGHT" look for "5 NIGHT ",
    // which matches "5 NIGHT 0" but not "5 NIGHT2 0".
    return journal_has_ordinal((std::string(ordinal) + " " + queue).c_str());
}

void ScriptedRunTest::forget_journal()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, STANDIN_SETTINGS_KEY, 0, KEY_SET_VALUE, &key) != 0)
        return;
    // Only the record is deleted; the "Keep Journal" setting stays as it was.
    RegDeleteValueA(key, "Journal");
    RegCloseKey(key);
}

HANDLE ProjectWorkstationTest::unreadable_control_file(bool directory, bool held_open)
{
    // An earlier call may have left either a directory or a file under this name, so both are
    // removed; the call that does not fit simply fails.
    RemoveDirectoryA(control.c_str());
    DeleteFileA(control.c_str());
    if (directory)
        scratch->make_dir("zy\\control.pl");
    else
        scratch->write_file("zy\\control.pl", "$ENV{'PROJ_FILE'} = '" + project + "';\n");
    registry_set_string("SOFTWARE\\Quorvantis\\ZY_SHELL\\06.00", "ControlFile", control);
    if (!held_open)
        return INVALID_HANDLE_VALUE;
    // Share mode 0 makes other attempts to open the file fail while this handle is open. The
    // caller owns the handle and must close it.
    return CreateFileA(control.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

void WorkstationTest::install(const SuiteProduct &product)
{
    std::string dir = scratch->path() + "zyn\\" + product.name;
    // The program is an empty file: it can be found by name but not run. PathName names its
    // directory, not the file.
    scratch->write_file(std::string("zyn\\") + product.name + "\\" + product.program, "");
    registry_set_string(product.key, "PathName", dir);
}

void WorkstationTest::start_trellis_for_project(const BuiltBinaries &built,
                                                const std::string &arguments, int libraries,
                                                const std::string &project,
                                                const std::string &project_address)
{
    std::string bin = scratch->path() + "bin\\";
    std::string trellis = install_trellis(built, bin, libraries);
    EXPECT_FALSE(trellis.empty()) << "installing the binaries";
    // The parentheses around the list keep the preprocessor from splitting it into several macro
    // arguments at its commas.
    START_PROGRAM(trellis, arguments, bin,
                  (std::vector<std::pair<std::string, std::string>>{{"PROJ_FILE", project},
                                                                    {"PROJ_ADDR", project_address},
                                                                    {"ENVIRONMENT", ""},
                                                                    {"ZYN_UNC_FILES", ""}}));
}

void WorkstationTest::start_program(
    const std::string &program, const std::string &arguments, const std::string &directory,
    const std::vector<std::pair<std::string, std::string>> &environment, const char *file, int line)
{
    LaunchRequest request{program, arguments, directory, environment, output_file, error_file};
    DWORD error = 0;
    if (!launch_program(request, &run, &error)) {
        ADD_FAILURE_AT(file, line) << "cannot start " << program << ": error " << error;
        return;
    }
    // Reached only after a successful launch, since user needs the process that run describes.
    user_attach(&user, run);
}

HWND WorkstationTest::wait_window(const std::string &caption, const char *file, int line)
{
    // A timeout is recorded and nullptr is returned, so the caller must be ready for no window. An
    // open box is quoted because it may be what kept the window from becoming ready.
    HWND window = wait_ready_window(user, caption, WINDOW_TIMEOUT_MS);
    if (window == nullptr) {
        HWND box = find_message_box(user.process_id);
        ADD_FAILURE_AT(file, line)
            << "no window \"" << caption << "\"" << (box != nullptr ? "; a box is open: " : "")
            << (box != nullptr ? message_box_text(box) : "");
    }
    return window;
}

void WorkstationTest::expect_settled(Settled got, Settled wanted, const char *file, int line)
{
    if (got == wanted)
        return;
    std::string detail;
    HWND box = find_message_box(user.process_id);
    if (box != nullptr)
        detail = " (box \"" + window_caption(box) + "\": \"" + message_box_text(box) + "\")";
    ADD_FAILURE_AT(file, line) << "expected " << settled_name(wanted) << ", got "
                               << settled_name(got) << detail;
}

void WorkstationTest::expect_closing(Settled got, const char *file, int line)
{
    // An exit counts as idle here; any other outcome, such as an open box, still fails and is
    // reported against IDLE.
    expect_settled(got == Settled::EXITED ? Settled::IDLE : got, Settled::IDLE, file, line);
}

namespace {

// The box now open (or opening): its caption and text, then a button pressed.
bool answer_box(ScreenUser *user, int button, std::string *caption, std::string *text,
                const char *file, int line)
{
    HWND box = wait_message_box(*user, WINDOW_TIMEOUT_MS);
    if (box == nullptr)
        return false;
    *caption = window_caption(box);
    *text = message_box_text(box);
    // What the press led to is not judged here; the scenario's next expectation has to do that.
    Settled after;
    if (!press_box_button(user, box, button, &after))
        ADD_FAILURE_AT(file, line) << "the box has no button " << button;
    // True even when the button was missing: caption and text were read before the press, so the
    // caller can still compare them.
    return true;
}

}  // namespace

void WorkstationTest::expect_box(const std::string &caption, const std::string &text, int button,
                                 const char *file, int line)
{
    std::string shown_caption, shown_text;
    // The button is pressed before the texts are compared, so a box with the wrong wording is
    // answered as well and does not block the steps that follow.
    if (!answer_box(&user, button, &shown_caption, &shown_text, file, line))
        ADD_FAILURE_AT(file, line) << "no box \"" << caption << "\": \"" << text << "\"";
    else if (shown_caption != caption || shown_text != text)
        ADD_FAILURE_AT(file, line) << "box shown: \"" << shown_caption << "\": \"" << shown_text
                                   << "\"\nexpected:  \"" << caption << "\": \"" << text << "\"";
}

void WorkstationTest::expect_box_containing(const std::string &caption, const std::string &part,
                                            int button, const char *file, int line)
{
    std::string shown_caption, shown_text;
    // The caption must match exactly; only the text is searched for the part.
    if (!answer_box(&user, button, &shown_caption, &shown_text, file, line))
        ADD_FAILURE_AT(file, line) << "no box \"" << caption << "\" with \"" << part << "\"";
    else if (shown_caption != caption || shown_text.find(part) == std::string::npos)
        ADD_FAILURE_AT(file, line)
            << "box shown: \"" << shown_caption << "\": \"" << shown_text << "\"\nexpected:  \""
            << caption << "\" with \"" << part << "\"";
}

void WorkstationTest::expect_exit(DWORD code, const char *file, int line)
{
    DWORD start = now_ms();
    DWORD exit_code = 0;
    // Each turn waits briefly for the end and then looks over the visible windows, which is how
    // windows_seen collects even short-lived ones. The loop ends with the process, an open box or
    // the timeout.
    while (!wait_program_exit(&run, 5, &exit_code)) {
        for (HWND window : visible_windows(user.process_id)) {
            std::string caption = window_caption(window);
            bool box = is_message_box(window);
            // A window the program closed while it was read is not one it left open.
            if (!IsWindow(window) || !IsWindowVisible(window))
                continue;
            // An open box would hold the program until someone answers it, so the wait fails at
            // once instead of running into the timeout. The box is left for TearDown.
            if (box) {
                ADD_FAILURE_AT(file, line) << "box open instead of the end: \"" << caption
                                           << "\": \"" << message_box_text(window) << "\"";
                return;
            }
            bool known = false;
            // Captions are kept once each, in the order first met, and the list carries over from
            // one wait to the next within a test.
            for (const std::string &seen : windows_seen)
                known = known || seen == caption;
            if (!known)
                windows_seen.push_back(caption);
        }
        if (now_ms() - start > EXIT_TIMEOUT_MS) {
            ADD_FAILURE_AT(file, line) << "the program did not end";
            return;
        }
    }
    if (exit_code != code)
        ADD_FAILURE_AT(file, line) << "exit code " << exit_code << ", expected " << code;
}
