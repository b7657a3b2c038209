// Destination parsing, the case-blind comparisons and queue slots; runs in
// both builds.
#include "batch/destination_parse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/product_catalogue.h"
#include "common/text_compare.h"

// These table-driven tests pin the text rules that queue destinations depend on: how a node is cut
// out of a destination, how case-blind search and comparison behave at their edges, and how a node
// becomes a bare machine name. Each table row runs under SCOPED_TRACE, so a failure names its
// input. The tests share no state and can run in any order.
TEST(NodeFromDestination, ReadsBothFormsAndEmptiesTheNodeOtherwise)
{
    struct Case {
        const char *destination;
        int result;
        const char *node;
    };
    const Case cases[] = {
        {"ZYreport@NODE", 1, "NODE"},
        {"\\\\NODE\\ZYreport", 1, "\\\\NODE"},
        {"\\\\NODE", 1, "\\\\NODE"},
        {"\\\\NODE\\ZYreport@OTHER", 1, "OTHER"},  // the at sign wins
        {"ZYreport@A@B", 1, "A@B"},                // node begins after the first
        {"zyreport@node", 1, "node"},
        {"ZYreport@", 1, ""},
        {"\\\\", 1, "\\\\"},
        {"ZYreport", 0, ""},  // neither form
        {"\\NODE\\ZYreport", 0, ""},
        {"", 0, ""},
        // A node slot holds 19 characters, the two backslashes included.
        {"Q@N234567890123456789", 1, "N234567890123456789"},
        {"Q@N2345678901234567890", 0, ""},
        {"\\\\N2345678901234567\\Q", 1, "\\\\N2345678901234567"},
        {"\\\\N23456789012345678\\Q", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.destination);
        char node[NODE_NAME_SIZE];
        // The buffer starts full of x with no terminator, so the rows with result 0 pass only if
        // the function itself writes an empty string.
        memset(node, 'x', sizeof node);
        EXPECT_EQ(node_from_destination(c.destination, node, sizeof node), c.result);
        EXPECT_STREQ(node, c.node);
    }
}

TEST(FindNocase, FirstPositionWithoutRegardToCase)
{
    struct Case {
        const char *pattern;
        const char *text;
        int position;
    };
    const Case cases[] = {
        {"\\\\", "ZYreport@NODE", -1}, {"@", "a@b", 1},   {"@", "", -1},
        {"REPORT", "zyreport", 2},     {"b", "aabb", 2},  {"abc", "ab", -1},
        {"\\\\", "x\\\\y\\\\", 1},     {"zy", "ZYZY", 0}, {"[", "{", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + c.text);
        EXPECT_EQ(find_nocase(c.pattern, c.text), c.position);
    }
}

TEST(FindNocase, LongTextsAreSearchedToTheEnd)
{
    // Position 40000 is above 32767, so a position held in a signed 16-bit integer would come out
    // wrong here.
    std::string text(40000, 'a');
    text += "@NODE";
    EXPECT_EQ(find_nocase("@", text.c_str()), 40000);
}

TEST(EqualNocaseN, ComparesTheFirstNCharactersUpperCased)
{
    struct Case {
        const char *a;
        const char *b;
        size_t n;
        bool equal;
    };
    const Case cases[] = {
        {"zyPlot", "ZYPLOT", 6, true}, {"abc", "abd", 2, true},
        {"abc", "abd", 3, false},      {"abc", "ab", 3, false},  // b ends before n
        {"ab", "ab", 200, true},                                 // both end together
        {"x", "y", 0, true},           {"[", "{", 1, false},     // only a to z are upper-cased
        {"_1", "_1", 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        // Only equality with 0 is checked; the sign of a nonzero result is not pinned by this
        // test.
        EXPECT_EQ(equal_nocase_n(c.a, c.b, c.n) == 0, c.equal);
    }
    // The texts differ in case at all 1000 positions, so the folding has to hold for the whole
    // length and not just for a short name.
    std::string long_a(1000, 'q'), long_b(1000, 'Q');
    EXPECT_EQ(equal_nocase_n(long_a.c_str(), long_b.c_str(), 1000), 0);
}

TEST(MachineOfNode, DropsAtMostTheTwoBackslashesOfAPipeDestination)
{
    EXPECT_STREQ(machine_of_node("\\\\NODE"), "NODE");
    EXPECT_STREQ(machine_of_node("NODE"), "NODE");
    EXPECT_STREQ(machine_of_node(""), "");
    EXPECT_STREQ(machine_of_node("\\"), "");
    EXPECT_STREQ(machine_of_node("\\\\"), "");
    EXPECT_STREQ(machine_of_node("\\AB"), "AB");
    // Three backslashes lose two and keep the third, which shows that the function stops after two
    // and does not strip the whole run.
    EXPECT_STREQ(machine_of_node("\\\\\\X"), "\\X");
}
