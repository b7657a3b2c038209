/*
 * Checks how one line of a control file is recognised as a project assignment and which part of it
 * becomes the value. The return value names the key, or CONTROL_FILE_OTHER for a line to be
 * ignored, and the text goes to the caller's buffer.
 */
#include "store/control_file_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ControlFileLine, KeysAndValues)
{
    // Spacing is strict before "=" and loose after it: the line must start with $ENV and have
    // exactly one space before "=", while letter case is ignored. A value ends at the next quote,
    // so 'a''b' gives "a".
    struct Case {
        const char *line;
        int key;
        const char *value;  // "" for a line that is ignored
    } cases[] = {
        {"$ENV{'PROJ_FILE'} = 'e:\\projects\\area1\\';\n", CONTROL_FILE_PROJ_FILE,
         "e:\\projects\\area1\\"},
        {"$ENV{'PROJ_ADDR'} = 'srv1';\r\n", CONTROL_FILE_PROJ_ADDR, "srv1"},
        {"$env{'proj_addr'} = 'srv1';\n", CONTROL_FILE_PROJ_ADDR, "srv1"},
        // Nothing between "=" and the opening quote: the text after the closing one.
        {"$ENV{'PROJ_FILE'} ='e:\\p\\';\n", CONTROL_FILE_PROJ_FILE, ";\n"},
        {"$ENV{'PROJ_FILE'} =   'a''b'", CONTROL_FILE_PROJ_FILE, "a"},
        {"$ENV{'PROJ_FILE'}='e:\\p\\';\n", CONTROL_FILE_OTHER, ""},
        {"$ENV{'PROJ_FILE'}  = 'e:\\p\\';\n", CONTROL_FILE_OTHER, ""},
        {" $ENV{'PROJ_FILE'} = 'e:\\p\\';\n", CONTROL_FILE_OTHER, ""},
        {"$ENV{'PROJ_FILE'} = e:\\p\\;\n", CONTROL_FILE_OTHER, ""},
        {"$ENV{'PROJ_FILE'} ='only'", CONTROL_FILE_OTHER, ""},
        {"$ENV{'PROJ_FILE'} '=x'", CONTROL_FILE_OTHER, ""},
        {"$ENV{'HOME'} = 'x';\n", CONTROL_FILE_OTHER, ""},
        {"", CONTROL_FILE_OTHER, ""},
    };
    for (const Case &c : cases) {
        // Starts empty because ignored lines are compared with "" as well.
        char value[CONTROL_FILE_LINE_SIZE] = "";
        EXPECT_EQ(parse_control_file_line(c.line, value, sizeof value), c.key) << c.line;
        EXPECT_STREQ(value, c.value) << c.line;
    }
}

TEST(ControlFileLine, ValueIsCutToTheCallersBuffer)
{
    std::string line = "$ENV{'PROJ_FILE'} = '" + std::string(120, 'x') + "';";
    // Room for 15 characters and the terminator. The key is still returned, so a caller cannot
    // tell from the result that the value was cut.
    char value[16];
    EXPECT_EQ(parse_control_file_line(line.c_str(), value, sizeof value), CONTROL_FILE_PROJ_FILE);
    EXPECT_EQ(std::string(value), std::string(15, 'x'));
}

}  // namespace
