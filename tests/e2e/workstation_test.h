// The fixture of every end-to-end scenario: a bare suite registry, scratch
// directories, one program started as its own process and driven from
// outside, and assertions that report the line of the scenario that failed.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/driver/dialog_controls.h"
#include "tests/e2e/driver/launch.h"
#include "tests/e2e/driver/process_windows.h"
#include "tests/e2e/driver/user_actions.h"
#include "tests/e2e/driver/workstation.h"
#include "tests/support/control_readers.h"
#include "tests/support/temp_dir.h"

// The program's own texts that the scenarios meet.
const char MAIN_CAPTION[] = "ZYN Queue Creation";
const char MESSAGE_CAPTION[] = "ZYN Queue Creation message";
const char SAVE_QUESTION[] = "Save configuration data to queue.lst file?";

// A file's text with its CR LF line ends as LF: a report as the scenarios
// compare it.
std::string text_of_file(const std::string &path);

// "2027-01-03T01:02:03.456Z": a time in UTC as the runs' stamp writes it.
bool utc_time_text(const std::string &text);
// The table of a windowless run without the two fields every line begins
// with: "computer" and "time" on the header, then the computer's name and
// the run's time, the same on every row (each line not so is a failure of
// the test). An empty text when the table is not so.
std::string unstamped(const std::string &table, const std::string &computer = computer_name());
// The rows of the table, without the header.
std::string rows_of(const std::string &table);
// The messages of a windowless run after its stamp (what ran, the batch
// service, the queue.lst read, the code page): the run's own, its summary
// last. An empty text when there is no stamp.
std::string messages_after_stamp(const std::string &messages);

class WorkstationTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program in the working directory with these variables set
    // (an empty value removes one); the run's process is driven from here on.
    void start_program(const std::string &program, const std::string &arguments,
                       const std::string &directory,
                       const std::vector<std::pair<std::string, std::string>> &environment,
                       const char *file, int line);
    HWND wait_window(const std::string &caption, const char *file, int line);
    // One user action, expected to end in the given way.
    void expect_settled(Settled got, Settled wanted, const char *file, int line);
    void expect_closing(Settled got, const char *file, int line);
    // The box now open (or opening) has this caption and text; press a button.
    void expect_box(const std::string &caption, const std::string &text, int button,
                    const char *file, int line);
    // The same for a box whose text holds the given part.
    void expect_box_containing(const std::string &caption, const std::string &part, int button,
                               const char *file, int line);
    // The program ends with this code and leaves no box open; every visible
    // window met while waiting is kept in windows_seen.
    void expect_exit(DWORD code, const char *file, int line);

    // A suite product installed: its program below the scratch directory and
    // its installation key naming that product's directory.
    void install(const SuiteProduct &product);
    // trellis.exe with the libraries chosen, copied into the scratch
    // directory's bin\ and started there, for the project directory project
    // (PROJ_FILE) on the machine project_address (PROJ_ADDR), with ENVIRONMENT
    // and ZYN_UNC_FILES unset.
    void start_trellis_for_project(const BuiltBinaries &built, const std::string &arguments,
                                   int libraries, const std::string &project,
                                   const std::string &project_address);

    std::unique_ptr<TempDir> scratch;
    // When set, the next program started writes its standard output there,
    // and its standard error to error_file (the same name: both in one).
    std::string output_file;
    std::string error_file;
    ProgramRun run;
    ScreenUser user;
    std::vector<std::string> windows_seen;
};

// A workstation with the batch service, the built binaries and an empty
// project directory, for the scenarios that start trellis.exe.
class ProjectWorkstationTest : public WorkstationTest {
protected:
    void SetUp() override;

    // The suite's control file, naming the project directory, that trellis
    // cannot read: a directory of its name, or (held_open) a file held open
    // without sharing, whose handle is answered; the shell's key names it.
    HANDLE unreadable_control_file(bool directory, bool held_open);

    BuiltBinaries built;
    std::string control;     // where the control file is, below the scratch directory
    std::string project;     // the project directory, ending with its separator
    std::string queue_list;  // its queue.lst
};

// A workstation for trellis.exe run as a script runs it: its standard output
// goes to report.txt and its standard error to errors.txt of the scratch
// directory. keep_journal() has the batch service record every call.
class ScriptedRunTest : public ProjectWorkstationTest {
protected:
    void SetUp() override;

    void keep_journal();
    // The calls that reached the batch service, "<ordinal> <queue> <status>".
    std::vector<std::string> journal();
    bool journal_has_ordinal(const char *ordinal);
    // Whether a call of this ordinal reached the service for this queue.
    bool journal_has_call(const char *ordinal, const char *queue);
    void forget_journal();
};

#define START_PROGRAM(program, arguments, directory, environment)                                  \
    start_program(program, arguments, directory, environment, __FILE__, __LINE__)
#define WAIT_WINDOW(caption) wait_window(caption, __FILE__, __LINE__)
#define USER_DOES(action) expect_settled(action, Settled::IDLE, __FILE__, __LINE__)
// An action after which the program may already have ended.
#define USER_CLOSES(action) expect_closing(action, __FILE__, __LINE__)
#define USER_MEETS_BOX(action) expect_settled(action, Settled::BOX_OPEN, __FILE__, __LINE__)
#define EXPECT_BOX(caption, text, button) expect_box(caption, text, button, __FILE__, __LINE__)
#define EXPECT_BOX_CONTAINING(caption, part, button)                                               \
    expect_box_containing(caption, part, button, __FILE__, __LINE__)
#define EXPECT_EXIT_CODE(code) expect_exit(code, __FILE__, __LINE__)
// The batch service holds exactly these queues.
#define EXPECT_QUEUES(...)                                                                         \
    EXPECT_EQ(describe_queues(service_queues()), describe_queues({__VA_ARGS__}))
