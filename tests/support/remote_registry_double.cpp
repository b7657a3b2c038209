/*
 * Replaces the registry connection entry of system_calls with a function that records the machine
 * name and then looks it up among the accepting nodes. Both lists belong to the whole program and
 * keep their content until the next install.
 */
#include "tests/support/remote_registry_double.h"

#include <windows.h>

#include "common/system_calls.h"

namespace {

std::vector<std::string> accepting;
std::vector<std::string> probes;

LONG WINAPI connect_registry_double(LPCSTR machine, HKEY key, PHKEY result)
{
    probes.push_back(machine != nullptr ? machine : "(null)");
    if (machine != nullptr && key == HKEY_LOCAL_MACHINE) {
        for (const std::string &node : accepting) {
            // The backslashes are added here, so a stored "NODE1" matches a caller's "\\node1".
            if (lstrcmpiA(machine, ("\\\\" + node).c_str()) == 0)
                // A real handle, so that the caller's RegCloseKey has
                // something to close.
                return RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, result);
        }
    }
    return ERROR_BAD_NETPATH;
}

}  // namespace

void remote_registry_install(const std::vector<std::string> &accepting_nodes)
{
    accepting = accepting_nodes;
    probes.clear();
    system_calls.reg_connect_registry = connect_registry_double;
}

const std::vector<std::string> &remote_registry_probes()
{
    return probes;
}
