// The command line's options and the fields of the windowless reports.
#include <gtest/gtest.h>

#include <string>

#include "app/command_options.h"
#include "app/report_fields.h"

TEST(CommandOptions, EachOptionOnlyWhenTheWholeTextIsExactlyIt)
{
    const struct {
        const char *command_line;
        RunMode mode;
    } cases[] = {
        {"", RUN_DIALOG},          {nullptr, RUN_DIALOG},     {"-q", RUN_QUIET},
        {"-Q", RUN_DIALOG},        {"-q ", RUN_DIALOG},       {"/q", RUN_DIALOG},
        {"-list", RUN_LIST},       {"-list ", RUN_DIALOG},    {" -list", RUN_DIALOG},
        {"-LIST", RUN_DIALOG},     {"/list", RUN_DIALOG},     {"-lis", RUN_DIALOG},
        {"-apply", RUN_APPLY},     {"-Apply", RUN_DIALOG},    {"-apply -q", RUN_DIALOG},
        {"-list -apply", RUN_DIALOG}, {"-?", RUN_USAGE},      {"/?", RUN_USAGE},
        {"-h", RUN_USAGE},         {"-H", RUN_DIALOG},        {"/h", RUN_DIALOG},
        {"-help", RUN_DIALOG},     {"?", RUN_DIALOG},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command_line != nullptr ? c.command_line : "(null)");
        EXPECT_EQ(run_mode(c.command_line), c.mode);
    }
}

TEST(ReportFields, FieldsAreTabSeparatedNeverEmptyAndNeverSplitALine)
{
    char line[64] = "";
    append_field(line, sizeof line, "ZY_Clash");
    append_field(line, sizeof line, "");
    append_field(line, sizeof line, nullptr);
    append_field(line, sizeof line, "a\tb\r\nc\x7f");
    EXPECT_EQ(std::string(line), "ZY_Clash\t-\t-\ta b  c ");
}

TEST(ReportFields, AFieldThatDoesNotFitIsCutAndTheLineStaysTerminated)
{
    char line[12] = "";
    append_field(line, sizeof line, "queue");
    append_field(line, sizeof line, "destination");
    EXPECT_EQ(std::string(line), "queue\tdesti");
    append_field(line, sizeof line, "more");
    EXPECT_EQ(std::string(line), "queue\tdesti");
}
