// Each mount test: a scratch HKLM (this machine's registry, and the nodes'
// registries under "nodes\\<node>"), a fresh network double, an empty
// connection table, UNC answers off unless a test decides otherwise.
#pragma once

#include <string>

#include "tests/mount/network_double.h"
#include "tests/support/scratch_registry.h"

struct Mounted {
    int result;
    std::string local_path;
    std::string message;  // "<none>" when the pointer was not set
};

class MountTest : public ScratchRegistryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A node whose registry answers (or not), without any share list.
    static void node(const std::string &name, bool reachable = true);
    // A share of node ("" for this machine) with the registry data of a
    // real share: several strings, "Path=" among them.
    static void share(const std::string &node_name, const std::string &share_name,
                      const std::string &directory);
    static Mounted mount(const char *node_name, const char *path);
    static int entries_in_use();
    static std::vector<std::string> connect_names();
};

// The system's text for an error code, as the library gets it.
std::string system_text(DWORD code);
