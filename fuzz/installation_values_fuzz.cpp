// Feeds the registry values that the program reads as texts or numbers:
// the first byte is the value's type, the rest its data, as the registry
// hands it over. Checks the data as a text in buffers of several sizes, as
// a 4-byte number and the install age taken from it, and the text as a
// "Version" (the release rule looks at what stands before the last two
// dots, nothing else) and as a "PathName" (its ';' rule and the executable's
// path below it).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/install_age.h"
#include "products/installation_text.h"
#include "products/registry_values.h"

namespace {

void check(bool holds)
{
    if (!holds)
        abort();
}

void check_text(const uint8_t *data, size_t length)
{
    for (size_t size : {size_t(0), size_t(1), size_t(2), size_t(17), length, length + 1}) {
        std::vector<char> text(size + 1, '#');
        size_t kept = registry_text(data, length, text.data(), size);
        if (size == 0) {
            check(kept == 0 && text[0] == '#');
            continue;
        }
        check(kept == (length < size ? length : size - 1));
        check(memcmp(text.data(), data, kept) == 0 && text[kept] == '\0');
        check(text[size] == '#');
    }
}

void check_number(unsigned long type, const uint8_t *data, size_t length)
{
    uint32_t number = 0x5eed;
    int read = registry_number(type, data, length, &number);
    check(read == (length == 4 && (type == REGISTRY_NUMBER || type == REGISTRY_BINARY)));
    if (!read) {
        check(number == 0x5eed);
        return;
    }
    uint32_t expected = 0;
    for (int i = 3; i >= 0; i--)
        expected = expected << 8 | data[i];
    check(number == expected);
    for (uint32_t now : {expected, expected + 1295999u, expected + 1296000u, expected - 1u})
        check(installed_recently(now, number) == (now - number < 1296000u));
}

void check_version(const std::string &text, uint8_t pick)
{
    int passes = release_at_least_suite(text.c_str());
    size_t dots = 0;
    for (char c : text)
        dots += c == '.';
    if (dots < 2)
        check(!passes);
    // Only the last two parts are dropped, whatever they hold.
    if (text.size() < 1000) {
        check(release_at_least_suite((text + ".00.02").c_str()) ==
              release_at_least_suite((text + ".x.").c_str()));
    }
    char formatted[32];
    snprintf(formatted, sizeof formatted, "%02u.%02u.%02u.00", pick % 100u, pick / 100u, pick % 7u);
    check(release_at_least_suite(formatted) == (pick % 100u >= 6));
}

void check_path_name(const std::string &text, size_t size)
{
    check(path_name_skips_executable_test(text.c_str()) == (text.find(';') != std::string::npos));
    std::vector<char> path(size);
    int fits = executable_path(text.c_str(), "binnt", "zyn2dexe.exe", path.data(), size);
    std::string expected = text + "binnt\\zyn2dexe.exe";
    check(fits == (expected.size() < size));
    check(memchr(path.data(), '\0', size) != nullptr);
    check(expected.compare(0, strlen(path.data()), path.data()) == 0);
    if (fits)
        check(expected == path.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    unsigned long type = data[0] % 8;
    const uint8_t *value = data + 1;
    size_t length = size - 1 < (size_t)RELEASE_TEXT_SIZE ? size - 1 : RELEASE_TEXT_SIZE;
    check_text(value, length);
    check_number(type, value, length);

    char text[RELEASE_TEXT_SIZE];
    registry_text(value, length, text, sizeof text);
    check_version(text, data[0]);
    check_path_name(text, 1 + data[0] % 64);
    check_path_name(text, 600);
    return 0;
}
