// The first call into a library that trellis.exe loads on demand (user32.dll)
// when the library or the function cannot be had: the run says which, on
// standard error, and ends with exit code 3, rather than dying of the
// delay-load helper's exception without a word; and the library is looked
// for in the system directory only. Run through a probe program with the
// same hooks (tests/app/delay_load_probe/).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

const DWORD PROBE_TIMEOUT_MS = 30000;

struct ProbeRun {
    DWORD exit_code = 0;
    std::string error_output;
};

std::string probe_path()
{
    std::string path = DELAY_LOAD_PROBE;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// The probe started in its own directory with the argument, its standard
// error in a file, to its end.
::testing::AssertionResult run_probe(const std::string &argument, const TempDir &scratch,
                                     ProbeRun *run)
{
    std::string errors = scratch.path() + "errors.txt";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE file = CreateFileA(errors.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::testing::AssertionFailure() << "cannot make " << errors;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = file;
    std::string program = probe_path();
    std::string directory = program.substr(0, program.find_last_of('\\') + 1);
    std::string command = "\"" + program + "\" " + argument;
    PROCESS_INFORMATION process{};
    BOOL started = CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, TRUE, 0, nullptr,
                                  directory.c_str(), &startup, &process);
    CloseHandle(file);
    if (!started)
        return ::testing::AssertionFailure() << "cannot start " << program;
    bool ended = WaitForSingleObject(process.hProcess, PROBE_TIMEOUT_MS) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(process.hProcess, 255);
    GetExitCodeProcess(process.hProcess, &run->exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!ended)
        return ::testing::AssertionFailure() << "the probe did not end";
    run->error_output = read_file_bytes(errors);
    return ::testing::AssertionSuccess();
}

TEST(DelayLoadFailure, MissingLibraryIsToldAndEndsTheRunWithThree)
{
    TempDir scratch;
    ProbeRun run;
    ASSERT_TRUE(run_probe("library", scratch, &run));
    EXPECT_EQ(run.exit_code, 3u);
    EXPECT_EQ(run.error_output.rfind("trellis.exe could not load trellis_absent.dll from the "
                                     "system directory: ",
                                     0),
              0u)
        << run.error_output;
    EXPECT_NE(run.error_output.find("the run ended there, with exit code 3.\r\n"),
              std::string::npos)
        << run.error_output;
    // The decoy of that name beside the probe is not in the system directory.
    std::string decoy = probe_path();
    decoy = decoy.substr(0, decoy.find_last_of('\\') + 1) + "trellis_absent.dll";
    EXPECT_NE(GetFileAttributesA(decoy.c_str()), INVALID_FILE_ATTRIBUTES) << "no decoy";
    EXPECT_EQ(GetFileAttributesA((decoy + ".loaded").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the decoy beside the program was loaded";
}

TEST(DelayLoadFailure, MissingFunctionIsToldAndEndsTheRunWithThree)
{
    TempDir scratch;
    ProbeRun run;
    ASSERT_TRUE(run_probe("function", scratch, &run));
    EXPECT_EQ(run.exit_code, 3u);
    EXPECT_EQ(
        run.error_output.rfind("trellis.exe found no TrellisAbsentFunction in version.dll: ", 0),
        0u)
        << run.error_output;
}

}  // namespace
