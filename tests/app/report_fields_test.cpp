// The fields of the windowless runs' tab-separated reports.
#include "app/report_fields.h"

#include <gtest/gtest.h>

#include <string>

TEST(ReportFields, FieldsAreTabSeparatedNeverEmptyAndNeverSplitALine)
{
    char line[64] = "";
    append_field(line, sizeof line, "ZY_Clash");
    append_field(line, sizeof line, "");
    append_field(line, sizeof line, nullptr);
    // The tab, the carriage return, the line feed and the byte 0x7f each become one space, so \r\n
    // leaves two.
    append_field(line, sizeof line, "a\tb\r\nc\x7f");
    EXPECT_EQ(std::string(line), "ZY_Clash\t-\t-\ta b  c ");
}

TEST(ReportFields, AFieldThatDoesNotFitIsCutAndTheLineStaysTerminated)
{
    char line[12] = "";
    append_field(line, sizeof line, "queue");
    append_field(line, sizeof line, "destination");
    // Twelve bytes hold eleven characters and the terminator: "queue" and the tab take six,
    // leaving five for "desti". A further field then adds nothing.
    EXPECT_EQ(std::string(line), "queue\tdesti");
    append_field(line, sizeof line, "more");
    EXPECT_EQ(std::string(line), "queue\tdesti");
}
