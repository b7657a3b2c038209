// Feeds arbitrary bytes to the destination parsing: as a destination to
// node_from_destination (into buffers of exactly the given size, so that an
// overrun is caught), and split at the first newline into a pattern and a
// text for find_nocase. Checks what each must hold, not only that it does not
// crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "batch/destination_parse.h"
#include "common/text_compare.h"

namespace {

void check(bool holds)
{
    if (!holds)
        abort();
}

void check_node(const std::string &destination, size_t size)
{
    std::vector<char> node(size, 'x');
    int result = node_from_destination(destination.c_str(), node.data(), size);
    if (size == 0) {
        check(result == 0);
        return;
    }
    check(memchr(node.data(), '\0', size) != nullptr);
    std::string got(node.data());
    if (result == 0) {
        check(got.empty());
        return;
    }
    size_t at = destination.find('@');
    if (at != std::string::npos) {
        check(got == destination.substr(at + 1));
    } else {
        check(destination.find("\\\\") != std::string::npos);
        check(got.size() >= 2 && destination.compare(0, got.size(), got) == 0);
        check(got.find('\\', 2) == std::string::npos);
    }
}

void check_find(const std::string &pattern, const std::string &text)
{
    int position = find_nocase(pattern.c_str(), text.c_str());
    if (position < 0)
        return;
    check((size_t)position + pattern.size() <= text.size());
    check(equal_nocase_n(pattern.c_str(), text.c_str() + position, pattern.size()) == 0);
    if (text.size() <= 256) {
        for (int i = 0; i < position; i++)
            check(equal_nocase_n(pattern.c_str(), text.c_str() + i, pattern.size()) != 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string input(reinterpret_cast<const char *>(data), size);
    std::string text = input.substr(0, input.find('\0'));
    for (size_t node_size : {size_t(0), size_t(1), size_t(3), size_t(20), text.size() + 1})
        check_node(text, node_size);
    size_t newline = text.find('\n');
    if (newline != std::string::npos)
        check_find(text.substr(0, newline), text.substr(newline + 1));
    return 0;
}
