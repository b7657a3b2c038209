/*
 * Checks helpers that work on text and bytes alone: the release test on version strings, the rules
 * that turn a PathName directory into an executable path, and the decoding of raw registry data.
 * Inputs are literals and results land in local variables, so the tests share no state and need no
 * order.
 */
#include "products/installation_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "products/registry_values.h"

namespace {

TEST(InstallationText, ReleaseRule)
{
    // A high enough release number is not sufficient: "06.00" fails while "6.0.0" passes, so the
    // text needs at least a third part, and leading zeros do not matter.
    struct Case {
        const char *version;
        int passes;
    } cases[] = {
        {"06.00.02.00", 1},
        {"07.01.00.00", 1},
        {"05.04.01.00", 0},
        {"6.0.0", 1},
        {"06.00", 0},
        {"06", 0},
        {"", 0},
        {"x.y.z", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(release_at_least_suite(c.version), c.passes) << c.version;
}

TEST(InstallationText, PathNameRules)
{
    EXPECT_TRUE(path_name_skips_executable_test("C:\\zy;D:\\zy\\"));
    EXPECT_FALSE(path_name_skips_executable_test("C:\\zyshell\\"));
    // The expected path has 26 characters, so 27 bytes fit it exactly with its terminator. The
    // directory with one more character needs 28 and is refused rather than cut.
    char path[27];
    ASSERT_TRUE(executable_path("C:\\zyshell\\", "bin", "zyshell.exe", path, sizeof path));
    EXPECT_STREQ(path, "C:\\zyshell\\bin\\zyshell.exe");
    EXPECT_FALSE(executable_path("C:\\zyshell1\\", "bin", "zyshell.exe", path, sizeof path));
}

TEST(RegistryValues, TextsAndNumbers)
{
    // Data without a terminator, and data cut to the caller's buffer.
    const unsigned char data[] = {'C', ':', '\\', 'z', 'y'};
    // Four bytes leave room for three characters and the terminator; the returned length does not
    // count the terminator.
    char text[4];
    EXPECT_EQ(registry_text(data, sizeof data, text, sizeof text), 3u);
    EXPECT_STREQ(text, "C:\\");
    char whole[8];
    EXPECT_EQ(registry_text(data, sizeof data, whole, sizeof whole), 5u);
    EXPECT_STREQ(whole, "C:\\zy");

    // The bytes are least significant first, so 00 f1 53 65 reads as 0x6553f100.
    const unsigned char date[] = {0x00, 0xf1, 0x53, 0x65};
    uint32_t number = 7;
    EXPECT_TRUE(registry_number(REGISTRY_NUMBER, date, sizeof date, &number));
    EXPECT_EQ(number, 0x6553f100u);
    EXPECT_TRUE(registry_number(REGISTRY_BINARY, date, sizeof date, &number));
    // Set again to a known value so that the two refused reads, one for its type and one for
    // having 3 bytes instead of 4, can be seen to leave it alone.
    number = 7;
    EXPECT_FALSE(registry_number(REGISTRY_TEXT, date, sizeof date, &number));
    EXPECT_FALSE(registry_number(REGISTRY_NUMBER, date, 3, &number));
    EXPECT_EQ(number, 7u);
    EXPECT_TRUE(registry_type_is_text(REGISTRY_EXPANDABLE_TEXT));
    EXPECT_FALSE(registry_type_is_text(REGISTRY_BINARY));
}

}  // namespace
