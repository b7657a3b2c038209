// Other machines' registries for tests: the test names the nodes that accept
// a registry connection; every other machine answers 53 (network path not
// found), as an unreachable node does. Every machine asked for is recorded.
#pragma once

#include <string>
#include <vector>

// Puts the double in place of RegConnectRegistryA. Nodes are given without
// the two leading backslashes and matched without regard to case.
void remote_registry_install(const std::vector<std::string> &accepting_nodes);
// The machine names asked for, in order, as the caller passed them.
const std::vector<std::string> &remote_registry_probes();
