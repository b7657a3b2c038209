// Starting a program of the workstation as a separate process, the way an
// administrator starts it: a working directory, a command line and an
// environment of its own; then waiting for its exit code.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

struct LaunchRequest {
    std::string program;    // full path of the .exe
    std::string arguments;  // the command-line text after the program name
    std::string directory;  // working directory; "" keeps the driver's
    // Variables set for the program; an empty value removes the variable.
    std::vector<std::pair<std::string, std::string>> environment;
    // A file made anew for the program's standard output, as "> file" in a
    // script does; "" leaves the program without one, as a GUI program is.
    std::string output_file;
    // The same for standard error ("2> file"); the same file as output_file
    // is "> file 2>&1". "" leaves it without one.
    std::string error_file = "";
};

struct ProgramRun {
    PROCESS_INFORMATION info{};
    bool started = false;
};

// Starts the program; false (with the system's error in *error) when
// CreateProcessA refuses.
bool launch_program(const LaunchRequest &request, ProgramRun *run, DWORD *error);
// Waits up to timeout_ms for the end of the program; true with its exit code.
bool wait_program_exit(ProgramRun *run, DWORD timeout_ms, DWORD *exit_code);
bool program_running(const ProgramRun &run);
// Ends a program that still runs and releases the handles.
void end_program(ProgramRun *run);
