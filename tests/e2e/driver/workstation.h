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

// A queue of the batch service as the stand-in stores it under its key.
struct ServiceQueue {
    std::string name;
    DWORD kind = 0;            // 1 batch queue, 2 pipe queue
    std::string destination;   // pipe queue
    std::string interpreter;   // batch queue
};
std::vector<ServiceQueue> service_queues();
// "name kind target" per line, sorted by name: what the service now holds.
std::string describe_queues(const std::vector<ServiceQueue> &queues);
// A local batch queue or a pipe queue as the stand-in would have created it.
bool registry_add_queue(const std::string &name, DWORD kind, const std::string &target);

// The built binaries, copied side by side into a directory of the scenario.
struct BuiltBinaries {
    std::string trellis;
    std::string zynmount;
    std::string jobvex;
    std::string velmora2;
};
enum Library { WITH_JOBVEX = 1, WITH_VELMORA2 = 2, WITH_BOTH = 3 };
// Copies trellis.exe and zynmount.dll, and the stand-ins chosen, into dir;
// returns the path of the copied trellis.exe, "" on failure.
std::string install_trellis(const BuiltBinaries &built, const std::string &dir, int libraries);

// The host path of a file that the build tree names with a Unix path, as
// the prefix's Z: drive shows it.
std::string windows_path(const std::string &unix_path);
bool copy_file_to(const std::string &from, const std::string &to);
