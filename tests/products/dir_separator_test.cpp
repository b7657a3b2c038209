/*
 * Checks, against exact expected texts, that dir_with_separator appends a missing separator and
 * stays within the buffer it is given.
 */
#include "products/dir_separator.h"

#include <gtest/gtest.h>

TEST(DirWithSeparator, AddsTheSeparatorTheTextAlreadyUses)
{
    struct Case {
        const char *dir;
        const char *expected;
    };
    // A text holding both kinds, like "\\srv/zy", gets a backslash; one holding neither gets a
    // slash.
    const Case cases[] = {
        {"C:\\zy", "C:\\zy\\"},
        {"C:\\zy\\", "C:\\zy\\"},
        {"/usr/zy", "/usr/zy/"},
        {"/usr/zy/", "/usr/zy/"},
        {"zy", "zy/"},
        {"\\\\srv/zy", "\\\\srv/zy\\"},
        {"", ""},
    };
    for (const Case &c : cases) {
        char out[64] = "junk";
        dir_with_separator(c.dir, out, sizeof out);
        EXPECT_STREQ(out, c.expected) << c.dir;
    }
}

TEST(DirWithSeparator, NeverWritesPastTheOutput)
{
    // Six bytes hold five characters and the terminator, so the directory is cut to "C:\zy" and no
    // separator follows.
    char out[6];
    dir_with_separator("C:\\zyshell", out, sizeof out);
    EXPECT_STREQ(out, "C:\\zy");
}
