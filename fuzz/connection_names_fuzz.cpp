// Feeds the matching of existing connections, as the network's enumeration
// lists them, against the network name the mount wants. The input gives a
// server and a share path (up to a NUL each), then one byte per listed
// connection choosing how it is written. Round trip: every way the network
// writes the same connection (letter case, a UNIX server's "node:/path",
// slashes) must match, a name that differs in one character or in its
// length must not, nor a connection without a local device name. Also
// feeds the entry count of an enumeration buffer.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mount/connection_names.h"
#include "mount/mount_paths.h"

namespace {

void check(bool holds)
{
    if (!holds)
        abort();
}

// The part of the input up to a NUL, without the given characters.
std::string take(const std::string &input, size_t *at, const char *left_out, size_t limit)
{
    std::string text;
    while (*at < input.size() && input[*at] != '\0') {
        if (strchr(left_out, input[*at]) == nullptr && text.size() < limit)
            text += input[*at];
        (*at)++;
    }
    (*at)++;
    return text;
}

std::string flip_case(std::string text, uint8_t seed)
{
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char c = (unsigned char)text[i];
        if (isalpha(c) && ((seed + i) & 1))
            text[i] = (char)(islower(c) ? toupper(c) : tolower(c));
    }
    return text;
}

std::string slashes(std::string text)
{
    for (char &c : text) {
        if (c == '\\')
            c = '/';
    }
    return text;
}

// A character that no rule of the matching makes equal to c.
char other_than(char c, uint8_t seed)
{
    char d = (char)('0' + seed % 10);
    if (d == c)
        d = d == '9' ? '0' : (char)(d + 1);
    return d;
}

void check_entry(const std::string &network, const std::string &server, const std::string &path,
                 uint8_t choice, uint8_t seed)
{
    const char *local = "G:";
    std::string remote = network;
    bool matches = true;
    switch (choice % 8) {
    case 0:
        break;
    case 1:
        remote = flip_case(network, seed);
        break;
    case 2:
        remote = server + ":/" + slashes(path);
        break;
    case 3:
        remote = "\\\\" + server + "\\" + slashes(path);
        break;
    case 4: {
        size_t i = seed % network.size();
        if (network[i] == '\\')
            return;
        remote[i] = other_than(network[i], seed);
        matches = false;
        break;
    }
    case 5:
        remote = network + (char)other_than('\\', seed);
        matches = false;
        break;
    case 6:
        local = seed & 1 ? "" : nullptr;
        matches = false;
        break;
    default:
        check(connection_names_network(local, nullptr, network.c_str()) == 0);
        return;
    }
    check(connection_names_network(local, remote.c_str(), network.c_str()) == (matches ? 1 : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string input(reinterpret_cast<const char *>(data), size);
    size_t at = 0;
    std::string server = take(input, &at, "\\/:", 100);
    std::string path = take(input, &at, "/", 150);
    while (!path.empty() && path[0] == '\\')
        path.erase(0, 1);
    std::string network = "\\\\" + server + "\\" + path;
    if (network.size() <= MOUNT_NAME_MAX) {
        for (size_t i = at; i + 1 < input.size(); i += 2)
            check_entry(network, server, path, (uint8_t)input[i], (uint8_t)input[i + 1]);
    }

    unsigned long count = size > 0 ? data[0] * 1000ul : 0;
    size_t buffer_size = size > 1 ? data[1] * 300u : 0;
    size_t entry_size = 1 + (size > 2 ? data[2] % 64u : 0);
    unsigned long usable = entries_in_buffer(count, buffer_size, entry_size);
    check(usable <= count && usable * entry_size <= buffer_size);
    check(usable == count || (usable + 1) * entry_size > buffer_size);
    return 0;
}
