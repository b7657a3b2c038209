// A throwaway workstation for one run of trellis.exe: the suite's keys in the
// real HKEY_LOCAL_MACHINE of the Wine prefix (the program reads no other), an
// installation directory holding trellis.exe with the libraries chosen for
// it, and the batch service's queues as the stand-in keeps them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Where the suite keeps everything that a scenario writes.
extern const char SUITE_KEY[];
extern const char SERVICE_KEY[];
extern const char QUEUES_KEY[];

// Removes the suite's whole tree, so that a workstation starts bare.
void clear_suite_registry();
bool registry_set_string(const std::string &key, const std::string &name, const std::string &value);
bool registry_set_dword(const std::string &key, const std::string &name, DWORD value);
bool registry_create_key(const std::string &key);
bool registry_key_exists(const std::string &key);
// Imports a file in the registry editor's format with regedit /s.
bool registry_import(const std::string &reg_file);

// The kinds of queue the stand-in stores.
const DWORD KIND_BATCH = 1;
const DWORD KIND_PIPE = 2;

// A queue of the batch service as the stand-in stores it under its key.
struct ServiceQueue {
    std::string name;
    DWORD kind = 0;           // 1 batch queue, 2 pipe queue
    std::string destination;  // pipe queue
    std::string interpreter;  // batch queue
};
std::vector<ServiceQueue> service_queues();
// "name kind target" per line, sorted by name: what the service now holds.
std::string describe_queues(const std::vector<ServiceQueue> &queues);
// A local batch queue or a pipe queue as the stand-in would have created it.
bool registry_add_queue(const std::string &name, DWORD kind, const std::string &target);
// The queues as trellis creates them: a pipe queue to a destination, a
// batch queue running this workstation's cmd.exe.
ServiceQueue pipe_queue(const char *name, const std::string &destination);
ServiceQueue batch_queue(const char *name);
// The interpreter entry of trellis's batch queues: "cmd=" and the path of
// this workstation's cmd.exe.
std::string interpreter_entry();

// A product of the suite a scenario can install: the directory name, the
// installation key and the program whose presence makes it installed.
struct SuiteProduct {
    const char *name;
    const char *key;
    const char *program;
};
const SuiteProduct CLASH = {"zyclash", "SOFTWARE\\Quorvantis\\ZY_CLASH\\06.00", "bin\\zyclash.exe"};
const SuiteProduct MODEL = {"zymodel", "SOFTWARE\\Quorvantis\\ZY_MODEL\\06.00", "bin\\zymodel.exe"};
const SuiteProduct PROJEC = {"zyprojec", "SOFTWARE\\Quorvantis\\ZY_PROJEC\\06.00",
                             "bin\\zyprojct.exe"};
const SuiteProduct REPORT = {"zyreport", "SOFTWARE\\Quorvantis\\ZY_REPORT\\06.00",
                             "bin\\zyreport.exe"};

// This machine's name, "" when it cannot be read.
std::string computer_name();
// An environment variable's value, "" when it is not set.
std::string env_or_empty(const char *name);

// The built binaries, copied side by side into a directory of the scenario.
struct BuiltBinaries {
    std::string trellis;
    std::string zynmount;
    std::string jobvex;
    std::string velmora2;
};
// The binaries of the build tree, as the test's environment names them
// (TRELLIS_EXE, ZYNMOUNT_DLL, JOBVEX_DLL, VELMORA2_DLL).
BuiltBinaries built_binaries();
enum Library {
    WITH_JOBVEX = 1,
    WITH_VELMORA2 = 2,
    WITH_BOTH = 3,
    WITHOUT_ZYNMOUNT = 4
};
// Copies trellis.exe and zynmount.dll (unless WITHOUT_ZYNMOUNT), and the
// stand-ins chosen, into dir; returns the path of the copied trellis.exe, ""
// on failure.
std::string install_trellis(const BuiltBinaries &built, const std::string &dir, int libraries);

// The host path of a file that the build tree names with a Unix path, as
// the prefix's Z: drive shows it.
std::string windows_path(const std::string &unix_path);
bool copy_file_to(const std::string &from, const std::string &to);
