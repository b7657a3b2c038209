// Whether the mount answers with UNC paths instead of connecting a drive:
// on for a MicroStation of version 05.05 or later, unless "ZYN_UNC_FILES"
// says "OFF". Decided at the first use, then kept for the process.
#pragma once

#include <cstddef>

const int UNC_MODE_UNDECIDED = -1;

// UNC_MODE_UNDECIDED until the first use, then 0 or 1.
extern int unc_mode_state;

int unc_mode_enabled();

// The greatest version of MicroStation installed (the Bentley key first,
// then the Quorvantis one); 0 when none.
int microstation_version(char *version, size_t size);

// The greatest subkey name (byte order) of key_path under HKEY_LOCAL_MACHINE
// that has a value "PathName"; 0 when none has.
int highest_subkey_with_path(const char *key_path, char *name, size_t size);
