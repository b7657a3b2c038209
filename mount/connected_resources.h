// Finds a drive already connected to a network name, to reuse it.
#pragma once

#include <cstddef>

// 1 with the drive's local name when a connected disk resource names the
// same network name (letter case ignored); connections without a local
// device name are passed over, as no drive path can be made from them.
int find_connected_drive(const char *network_name, char *local_name, size_t size);
