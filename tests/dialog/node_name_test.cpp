/*
 * Checks valid_node_name against a table of lengths and characters, then with forbidden characters
 * placed inside a name and alone.
 */
#include "dialog/node_name.h"

#include <gtest/gtest.h>

#include <string>

TEST(ValidNodeName, LengthAndForbiddenCharacters)
{
    struct Case {
        std::string text;
        int valid;
    };
    const Case cases[] = {
        {"", 0},
        {"S", 1},
        {"SRV1", 1},
        {"srv-1_b.x", 1},
        {std::string(15, 'N'), 1},
        {std::string(16, 'N'), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(valid_node_name(c.text.c_str()), c.valid);
    }
    // With '*' the first call tests "SRV*1", only five characters long, so length cannot be what
    // makes it fail.
    for (char forbidden : std::string("*\\/><;:+=| ")) {
        SCOPED_TRACE(forbidden);
        EXPECT_EQ(valid_node_name((std::string("SRV") + forbidden + "1").c_str()), 0);
        EXPECT_EQ(valid_node_name(std::string(1, forbidden).c_str()), 0);
    }
}
