/*
 * Each table below feeds one path function with inputs and the exact strings or flags expected
 * back. The functions take plain character buffers, so a test hands them fixed arrays and compares
 * the contents afterwards. Attempts at a path are the exception: a helper first counts the
 * separators, then asks for one candidate and remainder per attempt and gathers them in order.
 * Nothing is shared between the tests, and none of them reaches a network or a registry.
 */
#include "mount/mount_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Attempt {
    std::string candidate;
    std::string remainder;
};

// Plays the whole series of attempts on one path. The count of separators is passed on to every
// attempt, so both functions have to agree on what a separator is.
std::vector<Attempt> attempts(const char *path)
{
    int separators = count_separators(path);
    std::vector<Attempt> result;
    // Attempts are numbered from 1 and there is one more than there are separators:
    // "/usr2/proj1/area/" has four, hence five attempts, and "PROJ" has none, hence one.
    for (int j = 1; j <= separators + 1; j++) {
        char candidate[MOUNT_PATH_SIZE];
        char remainder[MOUNT_PATH_SIZE];
        attempt_candidate(path, separators, j, candidate, remainder);
        result.push_back({candidate, remainder});
    }
    return result;
}

// Attempt j stops before separator j + 1; the last two find no such separator and take the whole
// path with "\" as remainder. The candidate keeps its slashes, while the remainder has them turned
// into backslashes. Without a separator the remainder is the path itself, so "PROJ" gives "PROJ"
// twice.
TEST(AttemptCandidate, EachAttemptTakesOneMoreComponentThenTheWholePathTwice)
{
    struct Case {
        const char *path;
        std::vector<Attempt> expected;
    } cases[] = {
        {"/usr2/proj1/area/",
         {{"/usr2", "\\proj1\\area\\"},
          {"/usr2/proj1", "\\area\\"},
          {"/usr2/proj1/area", "\\"},
          {"/usr2/proj1/area/", "\\"},
          {"/usr2/proj1/area/", "\\"}}},
        {"e:\\projects\\area1\\",
         {{"e:\\projects", "\\area1\\"},
          {"e:\\projects\\area1", "\\"},
          {"e:\\projects\\area1\\", "\\"},
          {"e:\\projects\\area1\\", "\\"}}},
        {"\\proj1\\area",
         {{"\\proj1", "\\area"}, {"\\proj1\\area", "\\"}, {"\\proj1\\area", "\\"}}},
        {"PROJ", {{"PROJ", "PROJ"}}},
        {"", {{"", ""}}},
        {"//", {{"/", "\\"}, {"//", "\\"}, {"//", "\\"}}},
    };
    for (const Case &c : cases) {
        std::vector<Attempt> got = attempts(c.path);
        // Has to stop the test on a mismatch, because the loop below indexes the expected list
        // with the number of attempts received.
        ASSERT_EQ(got.size(), c.expected.size()) << c.path;
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].candidate, c.expected[i].candidate) << c.path << " #" << i + 1;
            EXPECT_EQ(got[i].remainder, c.expected[i].remainder) << c.path << " #" << i + 1;
        }
    }
}

// Case and one trailing backslash of the directory don't count, and the candidate keeps the
// spelling of the path. After the directory may come a separator, blanks or the end: "E:\proj"
// fails on "e:\projects" because an "e" follows. "E:\" matches as "e:" and leaves
// "\projects\area1\".
TEST(MatchShareDirectory, TrailingBackslashCaseAndWhatMayFollow)
{
    struct Case {
        const char *path;
        const char *directory;
        int matches;
        const char *candidate;
        const char *remainder;
    } cases[] = {
        {"e:\\projects\\area1\\", "E:\\projects", 1, "e:\\projects", "\\area1\\"},
        {"e:\\projects\\area1\\", "E:\\projects\\", 1, "e:\\projects", "\\area1\\"},
        {"E:\\projects", "E:\\projects", 1, "E:\\projects", "\\"},
        {"E:\\projects  ", "E:\\projects", 1, "E:\\projects", "\\"},
        {"e:\\projects\\area1\\", "E:\\", 1, "e:", "\\projects\\area1\\"},
        {"e:\\projects\\x\\", "E:\\proj", 0, "", ""},
        {"e:\\projects old\\x\\", "E:\\projects", 0, "", ""},
        {"e:\\pro", "E:\\projects", 0, "", ""},
        {"e:\\x", "E", 0, "", ""},
        {"e:\\x", "\\", 0, "", ""},
        {"e:\\x", "", 0, "", ""},
    };
    for (const Case &c : cases) {
        // Both start empty because the cases without a match expect empty strings, whether or not
        // the function writes anything then.
        char candidate[MOUNT_PATH_SIZE] = "";
        char remainder[MOUNT_PATH_SIZE] = "";
        EXPECT_EQ(match_share_directory(c.path, c.directory, candidate, sizeof candidate, remainder,
                                        sizeof remainder),
                  c.matches)
            << c.path << " in " << c.directory;
        EXPECT_STREQ(candidate, c.candidate) << c.path << " in " << c.directory;
        EXPECT_STREQ(remainder, c.remainder) << c.path << " in " << c.directory;
    }
}

// The data is a run of strings, each ended by a zero byte, and the first one with "Path" wins, so
// "A" is found before "B". The length bounds the search: with 9 bytes, "Path=E:\cut" yields
// "E:\c". "XPath=odd" yields "=odd", which is what follows the first five characters of the
// string.
TEST(ShareDirectory, FirstStringWithPathWithinTheDataLength)
{
    struct Case {
        // Built with an explicit length, since the zero bytes inside would otherwise end the
        // string at the first of them. In the 27-byte case the value runs to the last byte with no
        // zero after it.
        std::string data;
        const char *directory;
    } cases[] = {
        {std::string("MaxUses=1\0Path=E:\\projects\0Type=0\0\0", 36), "E:\\projects"},
        {std::string("Path=A\0Path=B\0", 14), "A"},
        {std::string("Remark=x\0Type=0\0", 16), ""},
        {std::string("Type=0\0Path=E:\\unterminated", 27), "E:\\unterminated"},
        {std::string("Path=E:\\cut\0", 9), "E:\\c"},
        {std::string("XPath=odd\0", 10), "=odd"},
        {std::string("", 0), ""},
    };
    for (const Case &c : cases) {
        // Filled beforehand so that the cases expecting an empty string show that the function
        // really clears the buffer when it finds no path.
        char directory[MOUNT_NAME_SIZE] = "before";
        share_directory((const unsigned char *)c.data.data(), c.data.size(), directory,
                        sizeof directory);
        EXPECT_STREQ(directory, c.directory);
    }
}

// Leading separators are dropped, the server ends at the first separator or colon, and further
// separators before the path are skipped. Slashes inside the path become backslashes, so
// "node:/usr2/proj1" splits into "node" and "usr2\proj1". With no path the result is 0, but the
// server is still filled in.
TEST(SplitRemoteName, ServerAndPathOfExistingConnections)
{
    struct Case {
        const char *remote;
        int split;
        const char *server;
        const char *path;
    } cases[] = {
        {"\\\\node\\PROJ", 1, "node", "PROJ"},
        {"node:/usr2/proj1", 1, "node", "usr2\\proj1"},
        {"\\\\node\\\\/x", 1, "node", "x"},
        {"node/a/b", 1, "node", "a\\b"},
        {"\\\\node", 0, "node", ""},
        {"lonely", 0, "lonely", ""},
        {"", 0, "", ""},
    };
    for (const Case &c : cases) {
        // Left uninitialised: both buffers have to be written even when the result is 0.
        char server[MOUNT_NAME_SIZE];
        char path[MOUNT_NAME_SIZE];
        EXPECT_EQ(split_remote_name(c.remote, server, sizeof server, path, sizeof path), c.split)
            << c.remote;
        EXPECT_STREQ(server, c.server) << c.remote;
        EXPECT_STREQ(path, c.path) << c.remote;
    }
    // Parts that are too long are cut, not refused: of 300 characters 255 remain, plus the
    // terminator.
    std::string long_name = "\\\\" + std::string(300, 's') + "\\" + std::string(300, 'p');
    char server[MOUNT_NAME_SIZE];
    char path[MOUNT_NAME_SIZE];
    split_remote_name(long_name.c_str(), server, sizeof server, path, sizeof path);
    EXPECT_EQ(std::string(server), std::string(255, 's'));
    EXPECT_EQ(std::string(path), std::string(255, 'p'));
}

// A share name takes precedence over the candidate. With a null share the candidate itself follows
// the node, its slashes turned into backslashes and its leading one not doubled.
TEST(NetworkName, ShareOrCandidateOnTheNode)
{
    char name[MOUNT_NAME_SIZE];
    ASSERT_EQ(network_name("srv1", "PROJ", "e:\\projects", name, sizeof name), 1);
    EXPECT_STREQ(name, "\\\\srv1\\PROJ");
    ASSERT_EQ(network_name("ux1", nullptr, "/usr2/proj1", name, sizeof name), 1);
    EXPECT_STREQ(name, "\\\\ux1\\usr2\\proj1");
    ASSERT_EQ(network_name("srv1", nullptr, "e:\\projects", name, sizeof name), 1);
    EXPECT_STREQ(name, "\\\\srv1\\e:\\projects");

    // The limit from both sides: two backslashes, 250 characters, a backslash and "ab" make 255
    // and fit, while "abcd" makes 257 and is refused with 0 instead of being shortened.
    std::string node(250, 'n');
    EXPECT_EQ(network_name(node.c_str(), nullptr, "/ab", name, sizeof name), 1);
    EXPECT_EQ(network_name(node.c_str(), nullptr, "/abcd", name, sizeof name), 0);
}

// An empty or blank node means this machine even when the machine's own name is unknown, given as
// null. Otherwise the names must agree in full apart from case, and a trailing blank already makes
// them differ.
TEST(IsThisMachine, EmptyBlanksOrTheNameInAnyCase)
{
    EXPECT_TRUE(is_this_machine("", "WKS1"));
    EXPECT_TRUE(is_this_machine("  ", "WKS1"));
    EXPECT_TRUE(is_this_machine("wks1", "WKS1"));
    EXPECT_FALSE(is_this_machine("wks1 ", "WKS1"));
    EXPECT_FALSE(is_this_machine("wks", "WKS1"));
    EXPECT_FALSE(is_this_machine("WKS1", nullptr));
    EXPECT_TRUE(is_this_machine(" ", nullptr));
}

// Versions compare as text against "05.05", not as numbers. "05.04.99" is cut to "05.04" and falls
// below it, whereas "5.5" lies above it because "5" sorts after "0".
TEST(VersionEnablesUnc, ByteOrderOfTheFirstFiveCharacters)
{
    for (const char *on : {"05.05", "05.10", "5.5", "06", "05.05.01"})
        EXPECT_TRUE(version_enables_unc(on)) << on;
    for (const char *off : {"05.01", "05.04.99", "", "04"})
        EXPECT_FALSE(version_enables_unc(off)) << off;
}

}  // namespace
