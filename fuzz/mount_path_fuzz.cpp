// Feeds the mount's text arithmetic with arbitrary paths, share data and
// connection names: every attempt's candidate and remainder, the share
// directory and its match, the network name, and split_remote_name.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "mount/mount_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Layout: path, NUL, share data (the rest). Texts are cut to the limits
    // the mount accepts before it computes anything.
    const char *bytes = (const char *)data;
    size_t path_length = strnlen(bytes, size);
    std::string path(bytes, path_length < (size_t)MOUNT_PATH_MAX ? path_length : MOUNT_PATH_MAX);
    const unsigned char *share_data = data + (path_length < size ? path_length + 1 : size);
    size_t share_size = size - (size_t)(share_data - data);
    if (share_size > 256)
        share_size = 256;

    int separators = count_separators(path.c_str());
    char directory[MOUNT_NAME_SIZE];
    share_directory(share_data, share_size, directory, sizeof directory);
    for (int j = 1; j <= separators + 1; j++) {
        char candidate[MOUNT_PATH_SIZE];
        char remainder[MOUNT_PATH_SIZE];
        attempt_candidate(path.c_str(), separators, j, candidate, remainder);
        match_share_directory(path.c_str(), directory, candidate, sizeof candidate, remainder,
                              sizeof remainder);
        char name[MOUNT_NAME_SIZE];
        network_name("node", nullptr, candidate, name, sizeof name);
        network_name(directory, directory, candidate, name, sizeof name);
    }
    char server[MOUNT_NAME_SIZE];
    char rest[MOUNT_NAME_SIZE];
    split_remote_name(path.c_str(), server, sizeof server, rest, sizeof rest);
    is_this_machine(path.c_str(), directory);
    version_enables_unc(directory);
    return 0;
}
