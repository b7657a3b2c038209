#include "tests/e2e/driver/workstation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/e2e/driver/launch.h"

// The other two keys lie below this one, so clear_suite_registry removes them as well.
const char SUITE_KEY[] = "SOFTWARE\\Quorvantis";
const char SERVICE_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service";
const char QUEUES_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service\\Queues";

namespace {

// Opens the key or creates it with any missing parents. The caller closes the handle; null means
// failure.
HKEY create_key(const std::string &key)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return handle;
}

// A missing value, one of another type and one that does not fit in 1024 bytes all come back as
// "".
std::string read_text(HKEY key, const char *name)
{
    char text[1024];
    DWORD size = sizeof text;
    if (RegGetValueA(key, nullptr, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return "";
    return text;
}

}  // namespace

void clear_suite_registry()
{
    // RegDeleteKeyA refuses a key that still has subkeys, so the tree is emptied first. Neither
    // result is checked, so a key that is already absent changes nothing.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, SUITE_KEY);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, SUITE_KEY);
}

bool registry_set_string(const std::string &key, const std::string &name, const std::string &value)
{
    HKEY handle = create_key(key);
    if (handle == nullptr)
        return false;
    // The stored size of a REG_SZ includes the NUL: "cmd" takes 4 bytes.
    LONG status = RegSetValueExA(handle, name.c_str(), 0, REG_SZ, (const BYTE *)value.c_str(),
                                 (DWORD)value.size() + 1);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

bool registry_set_dword(const std::string &key, const std::string &name, DWORD value)
{
    HKEY handle = create_key(key);
    if (handle == nullptr)
        return false;
    LONG status =
        RegSetValueExA(handle, name.c_str(), 0, REG_DWORD, (const BYTE *)&value, sizeof value);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

bool registry_create_key(const std::string &key)
{
    HKEY handle = create_key(key);
    if (handle == nullptr)
        return false;
    RegCloseKey(handle);
    return true;
}

// Also false for a key that exists but cannot be opened for reading values.
bool registry_key_exists(const std::string &key)
{
    HKEY handle;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &handle) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

bool registry_import(const std::string &reg_file)
{
    char windows_dir[MAX_PATH];
    GetWindowsDirectoryA(windows_dir, sizeof windows_dir);
    LaunchRequest request;
    request.program = std::string(windows_dir) + "\\regedit.exe";
    // The quotes keep a path with spaces together as one argument, and /s stops regedit from
    // asking for confirmation.
    request.arguments = "/s \"" + reg_file + "\"";
    ProgramRun run;
    DWORD error = 0;
    DWORD exit_code = 1;
    if (!launch_program(request, &run, &error))
        return false;
    bool ended = wait_program_exit(&run, 30000, &exit_code);
    // Needed on both outcomes: it ends a regedit still running after 30 seconds and closes the
    // handles.
    end_program(&run);
    return ended && exit_code == 0;
}

std::vector<ServiceQueue> service_queues()
{
    std::vector<ServiceQueue> queues;
    HKEY root;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, QUEUES_KEY, 0, KEY_READ, &root) != ERROR_SUCCESS)
        return queues;
    // A registry key name has at most 255 characters, so it fits here with its NUL.
    char name[256];
    for (DWORD index = 0; RegEnumKeyA(root, index, name, sizeof name) == ERROR_SUCCESS; index++) {
        HKEY key;
        // A queue key that cannot be opened is skipped, and the loop goes on with the next index.
        if (RegOpenKeyExA(root, name, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        ServiceQueue queue;
        queue.name = name;
        DWORD size = sizeof queue.kind;
        RegGetValueA(key, nullptr, "Kind", RRF_RT_REG_DWORD, nullptr, &queue.kind, &size);
        queue.destination = read_text(key, "Destination");
        queue.interpreter = read_text(key, "Interpreter");
        RegCloseKey(key);
        queues.push_back(queue);
    }
    RegCloseKey(root);
    // The registry promises no useful order, so sorting makes the list repeatable. The comparison
    // is by character code, which puts "B" before "a".
    std::sort(queues.begin(), queues.end(),
              [](const ServiceQueue &a, const ServiceQueue &b) { return a.name < b.name; });
    return queues;
}

std::string describe_queues(const std::vector<ServiceQueue> &queues)
{
    std::string text;
    for (const ServiceQueue &queue : queues) {
        // snprintf cuts a line that would pass 1199 characters, and its newline is then lost too.
        // Any kind other than KIND_PIPE is printed as batch.
        char line[1200];
        if (queue.kind == KIND_PIPE)
            snprintf(line, sizeof line, "%-16s pipe   %s\n", queue.name.c_str(),
                     queue.destination.c_str());
        else
            snprintf(line, sizeof line, "%-16s batch  %s\n", queue.name.c_str(),
                     queue.interpreter.c_str());
        text += line;
    }
    return text;
}

bool registry_add_queue(const std::string &name, DWORD kind, const std::string &target)
{
    std::string key = std::string(QUEUES_KEY) + "\\" + name;
    // The && chain stops at the first failed write, which leaves the key partly filled and makes
    // the result false.
    bool done = registry_set_dword(key, "Kind", kind) && registry_set_dword(key, "Setting", 16) &&
                registry_set_dword(key, "Fixed Setting", 80000000) &&
                registry_set_string(key, "Description", " ") &&
                registry_set_dword(key, "Enabled", 1) && registry_set_dword(key, "Started", 1);
    // The target means a destination for a pipe queue and an interpreter entry, in the form made
    // by interpreter_entry, for other kinds.
    if (kind == KIND_PIPE)
        return done && registry_set_string(key, "Destination", target);
    return done && registry_set_string(key, "Interpreter", target) &&
           registry_set_string(key, "Interpreter Name", "cmd");
}

ServiceQueue pipe_queue(const char *name, const std::string &destination)
{
    return ServiceQueue{name, KIND_PIPE, destination, ""};
}

ServiceQueue batch_queue(const char *name)
{
    return ServiceQueue{name, KIND_BATCH, "", interpreter_entry()};
}

std::string interpreter_entry()
{
    char system[MAX_PATH];
    GetSystemDirectoryA(system, sizeof system);
    // With the system directory C:\Windows\System32 this gives "cmd=C:\Windows\System32\cmd.exe".
    return std::string("cmd=") + system + "\\cmd.exe";
}

std::string computer_name()
{
    char name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = sizeof name;
    return GetComputerNameA(name, &size) ? std::string(name) : std::string();
}

std::string env_or_empty(const char *name)
{
    const char *value = getenv(name);
    return value != nullptr ? value : "";
}

// An unset variable leaves an empty path, which makes the copy in install_trellis fail if that
// file is wanted.
BuiltBinaries built_binaries()
{
    return {env_or_empty("TRELLIS_EXE"), env_or_empty("ZYNMOUNT_DLL"), env_or_empty("JOBVEX_DLL"),
            env_or_empty("VELMORA2_DLL")};
}

std::string install_trellis(const BuiltBinaries &built, const std::string &dir, int libraries)
{
    CreateDirectoryA(dir.c_str(), nullptr);
    bool done = copy_file_to(built.trellis, dir + "trellis.exe");
    if (!(libraries & WITHOUT_ZYNMOUNT))
        done = done && copy_file_to(built.zynmount, dir + "zynmount.dll");
    if (libraries & WITH_JOBVEX)
        done = done && copy_file_to(built.jobvex, dir + "jobvex.dll");
    if (libraries & WITH_VELMORA2)
        done = done && copy_file_to(built.velmora2, dir + "velmora2.dll");
    return done ? dir + "trellis.exe" : std::string();
}

// "/tmp/a.dll" becomes "Z:\tmp\a.dll"; a path that does not start with '/' is returned unchanged.
std::string windows_path(const std::string &unix_path)
{
    if (unix_path.empty() || unix_path[0] != '/')
        return unix_path;
    std::string path = "Z:" + unix_path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

bool copy_file_to(const std::string &from, const std::string &to)
{
    // FALSE lets the copy replace an existing file. Only the source is converted, so the target
    // must already be a Windows path.
    return CopyFileA(windows_path(from).c_str(), to.c_str(), FALSE) != 0;
}
