// Where the suite's libraries are looked for, and which directories count
// as absolute: the current directory must never be among them.
#include "common/library_directories.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/absolute_path.h"

namespace {

// Fixes the system and Windows directories so that only the program's own directory and the path
// vary. Just the first count entries are copied out, so unused table rows are never compared.
std::vector<std::string> directories(const char *own, const char *path)
{
    std::unique_ptr<LibraryDirectories> dirs(new LibraryDirectories);
    library_directories(own, "C:\\windows\\system32", "C:\\windows", path, dirs.get());
    return std::vector<std::string>(dirs->dir, dirs->dir + dirs->count);
}

}  // namespace

TEST(AbsoluteDirectory, OnlyADriveRootedOrNetworkPath)
{
    // "C:zy" depends on the current directory of drive C and "\zy" on the current drive, so
    // neither counts as absolute. A network path needs a name after exactly two separators, and a
    // quoted path is not unquoted.
    const struct {
        const char *dir;
        int absolute;
    } cases[] = {
        {"C:\\zy", 1},  {"c:/zy", 1},  {"Z:\\", 1},    {"\\\\srv\\share", 1},
        {"//srv/x", 1}, {"", 0},       {".", 0},       {"help", 0},
        {"C:zy", 0},    {"\\zy", 0},   {"/usr/zy", 0}, {"\\\\", 0},
        {"\\\\\\x", 0}, {"1:\\zy", 0}, {"..\\zy", 0},  {"\"C:\\zy\"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(is_absolute_directory(c.dir), c.absolute) << c.dir;
    EXPECT_EQ(is_absolute_directory(nullptr), 0);
}

TEST(LibraryDirectories, OwnSystemWindowsThenAbsolutePathEntries)
{
    EXPECT_EQ(directories("C:\\zyn\\bin\\",
                          ".;relative;;C:\\tools;\\rooted;D:here;\\\\srv\\lib;C:\\WINDOWS\\;"
                          "c:/tools/"),
              (std::vector<std::string>{"C:\\zyn\\bin\\", "C:\\windows\\system32", "C:\\windows",
                                        "C:\\tools", "\\\\srv\\lib"}));
    // A program directory that cannot be told is left out, not taken as "".
    EXPECT_EQ(directories("", nullptr),
              (std::vector<std::string>{"C:\\windows\\system32", "C:\\windows"}));
}

TEST(LibraryDirectories, TooLongEntriesAreLeftOutAndTheTableNeverOverflows)
{
    // With "C:\" in front this entry is 3 characters longer than the size, so it is skipped and d0
    // follows the three fixed directories.
    std::string path = "C:\\" + std::string(LIBRARY_DIRECTORY_SIZE, 'x') + ";";
    for (int i = 0; i < MAX_LIBRARY_DIRECTORIES + 5; i++)
        path += "C:\\d" + std::to_string(i) + ";";
    std::vector<std::string> got = directories("C:\\bin", path.c_str());
    ASSERT_EQ(got.size(), (size_t)MAX_LIBRARY_DIRECTORIES);
    EXPECT_EQ(got[3], "C:\\d0");
    // The last index is the maximum minus 1, and the three fixed entries shift the numbering,
    // hence minus 4.
    EXPECT_EQ(got.back(), "C:\\d" + std::to_string(MAX_LIBRARY_DIRECTORIES - 4));
}

TEST(LibraryPath, JoinsWithOneSeparatorAndRefusesToCut)
{
    char full[32];
    EXPECT_EQ(library_path("C:\\bin", "jobvex.dll", full, sizeof full), 1);
    EXPECT_STREQ(full, "C:\\bin\\jobvex.dll");
    EXPECT_EQ(library_path("C:\\bin\\", "jobvex.dll", full, sizeof full), 1);
    EXPECT_STREQ(full, "C:\\bin\\jobvex.dll");
    // Needs 22 + 1 + 10 = 33 characters plus a terminator, too many for 32 bytes. The buffer is
    // emptied, so the path from the call before cannot be used by mistake.
    EXPECT_EQ(library_path("C:\\a_rather_longer_dir", "jobvex.dll", full, sizeof full), 0);
    EXPECT_STREQ(full, "");
}
