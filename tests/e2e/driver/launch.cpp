#include "tests/e2e/driver/launch.h"

#include <cstring>

namespace {

// Compares without case, as Windows does for variable names. The '=' must follow the name
// directly, so "PATH" matches "Path=C:\" but not "PATHEXT=.COM".
bool same_name(const std::string &entry, const std::string &name)
{
    return entry.size() > name.size() && entry[name.size()] == '=' &&
           _strnicmp(entry.c_str(), name.c_str(), name.size()) == 0;
}

// The driver's own environment with the request's variables replaced,
// as the double-NUL-terminated block that CreateProcessA takes.
std::string environment_block(const LaunchRequest &request)
{
    std::vector<std::string> entries;
    char *strings = GetEnvironmentStringsA();
    for (const char *p = strings; p != nullptr && *p != '\0'; p += strlen(p) + 1) {
        std::string entry = p;
        bool replaced = false;
        for (const auto &variable : request.environment)
            replaced = replaced || same_name(entry, variable.first);
        if (!replaced)
            entries.push_back(entry);
    }
    if (strings != nullptr)
        FreeEnvironmentStringsA(strings);
    for (const auto &variable : request.environment) {
        if (!variable.second.empty())
            entries.push_back(variable.first + "=" + variable.second);
    }
    std::string block;
    for (const auto &entry : entries) {
        block += entry;
        block += '\0';
    }
    // Entries "A=1" and "B=2" give A=1, NUL, B=2, NUL, and this last NUL ends the block.
    block += '\0';
    return block;
}

}  // namespace

bool launch_program(const LaunchRequest &request, ProgramRun *run, DWORD *error)
{
    std::string command = "\"" + request.program + "\"";
    if (!request.arguments.empty())
        command += " " + request.arguments;
    std::vector<char> command_line(command.begin(), command.end());
    command_line.push_back('\0');
    std::string environment = environment_block(request);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    *run = ProgramRun{};
    HANDLE output = INVALID_HANDLE_VALUE;
    HANDLE errors = INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    if (!request.output_file.empty()) {
        output = CreateFileA(request.output_file.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                             &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (output == INVALID_HANDLE_VALUE) {
            *error = GetLastError();
            return false;
        }
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
    }
    if (request.error_file == request.output_file && output != INVALID_HANDLE_VALUE) {
        // "2>&1": one handle, one file position.
        startup.hStdError = output;
    } else if (!request.error_file.empty()) {
        errors = CreateFileA(request.error_file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (errors == INVALID_HANDLE_VALUE) {
            *error = GetLastError();
            if (output != INVALID_HANDLE_VALUE)
                CloseHandle(output);
            return false;
        }
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdError = errors;
    }
    bool inherit = output != INVALID_HANDLE_VALUE || errors != INVALID_HANDLE_VALUE;
    BOOL started = CreateProcessA(request.program.c_str(), command_line.data(), nullptr, nullptr,
                                  inherit, 0, environment.data(),
                                  request.directory.empty() ? nullptr : request.directory.c_str(),
                                  &startup, &run->info);
    *error = started ? 0 : GetLastError();
    if (output != INVALID_HANDLE_VALUE)
        CloseHandle(output);
    if (errors != INVALID_HANDLE_VALUE)
        CloseHandle(errors);
    if (!started)
        return false;
    run->started = true;
    return true;
}

bool wait_program_exit(ProgramRun *run, DWORD timeout_ms, DWORD *exit_code)
{
    if (!run->started || WaitForSingleObject(run->info.hProcess, timeout_ms) != WAIT_OBJECT_0)
        return false;
    return GetExitCodeProcess(run->info.hProcess, exit_code) != 0;
}

bool program_running(const ProgramRun &run)
{
    return run.started && WaitForSingleObject(run.info.hProcess, 0) == WAIT_TIMEOUT;
}

void end_program(ProgramRun *run)
{
    if (!run->started)
        return;
    if (program_running(*run)) {
        TerminateProcess(run->info.hProcess, 255);
        // TerminateProcess only begins the ending, so this waits up to five seconds for it to
        // finish.
        WaitForSingleObject(run->info.hProcess, 5000);
    }
    CloseHandle(run->info.hThread);
    CloseHandle(run->info.hProcess);
    // Makes a second call return at once instead of closing the same handles twice.
    run->started = false;
}
