// Whether an existing connection, as the network's enumeration lists it,
// is one to a given network name. No Windows calls.
#pragma once

#include <cstddef>

// Entries of entry_size bytes that a buffer of buffer_size bytes can hold,
// at most the count the enumeration reported.
unsigned long entries_in_buffer(unsigned long count, size_t buffer_size, size_t entry_size);

// 1 when the connection has a local device name and its remote name, split
// into server and path, forms "\\server\path" equal to network_name (at
// most MOUNT_NAME_MAX characters) apart from letter case. Either name may be
// null, as the enumeration leaves them.
int connection_names_network(const char *local_name, const char *remote_name,
                             const char *network_name);
