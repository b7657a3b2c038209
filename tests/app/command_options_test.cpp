// How the command line is split into words and which run it asks for.
#include "app/command_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CommandOptions, QuietOnlyForExactlyDashQTheOthersAsTheRuntimeSplitsWords)
{
    const struct {
        const char *command_line;
        RunMode mode;
    } cases[] = {
        // No option, or a first word that does not start as one: the dialog.
        {"", RUN_DIALOG},
        {nullptr, RUN_DIALOG},
        {"   ", RUN_DIALOG},
        {"?", RUN_DIALOG},
        {"list", RUN_DIALOG},
        {"C:\\Projects\\plant1\\queue.lst", RUN_DIALOG},
        {"list -sync", RUN_DIALOG},
        {"\x93-list\x94", RUN_DIALOG},  // curly quotes are no quotes
        // "-q" byte for byte, nothing else; its other forms open the dialog.
        {"-q", RUN_QUIET},
        {"-Q", RUN_DIALOG},
        {"-q ", RUN_DIALOG},
        {" -q", RUN_DIALOG},
        {"/q", RUN_DIALOG},
        {"/Q", RUN_DIALOG},
        {"\"-q\"", RUN_DIALOG},
        {"-q -list", RUN_DIALOG},
        // Blanks around the option never matter: cmd hands "-list " to
        // "trellis.exe -list > r.txt".
        {"-list", RUN_LIST},
        {"-list ", RUN_LIST},
        {" -list", RUN_LIST},
        {"\t-apply \t", RUN_APPLY},
        {"-sync ", RUN_SYNC},
        {"-check", RUN_CHECK},
        {"/check", RUN_CHECK},
        {" -Check ", RUN_CHECK},
        {"-chec", RUN_NOT_AN_OPTION},
        {"-checks", RUN_NOT_AN_OPTION},
        // Any case, and "/" as well as "-".
        {"-LIST", RUN_LIST},
        {"-Apply", RUN_APPLY},
        {"-SYNC", RUN_SYNC},
        {"\"-sync\"", RUN_SYNC},
        {"-H", RUN_USAGE},
        {"/list", RUN_LIST},
        {"/APPLY", RUN_APPLY},
        {"/sync ", RUN_SYNC},
        {"/h", RUN_USAGE},
        // Quotes, as the runtime reads them.
        {"\"-list\"", RUN_LIST},
        {"\"-li\"st", RUN_LIST},
        {"\"-apply", RUN_APPLY},
        {"-?", RUN_USAGE},
        {"/?", RUN_USAGE},
        {"-h", RUN_USAGE},
        // Further words, an empty quoted one among them.
        {"-list -apply", RUN_EXTRA_WORDS},
        {"-apply -q", RUN_EXTRA_WORDS},
        {"-sync -apply", RUN_EXTRA_WORDS},
        {"-sync now", RUN_EXTRA_WORDS},
        {"-check -sync", RUN_EXTRA_WORDS},
        {"-list \"\"", RUN_EXTRA_WORDS},
        {"-? extra words", RUN_EXTRA_WORDS},
        {"-list > r.txt", RUN_EXTRA_WORDS},
        {"/list /apply", RUN_EXTRA_WORDS},
        // Mistyped: starts as an option does and is none, or is empty.
        {"--sync", RUN_NOT_AN_OPTION},
        {"-lst", RUN_NOT_AN_OPTION},
        {"-sync:", RUN_NOT_AN_OPTION},
        {"-lis", RUN_NOT_AN_OPTION},
        {"-listing", RUN_NOT_AN_OPTION},
        {"-syn", RUN_NOT_AN_OPTION},
        {"-synch", RUN_NOT_AN_OPTION},
        {"-help", RUN_NOT_AN_OPTION},
        {"-qq", RUN_NOT_AN_OPTION},
        {"-", RUN_NOT_AN_OPTION},
        {"/", RUN_NOT_AN_OPTION},
        {"//sync", RUN_NOT_AN_OPTION},
        {"-/list", RUN_NOT_AN_OPTION},
        {"\"\"", RUN_NOT_AN_OPTION},
        {"\"\" -list", RUN_NOT_AN_OPTION},
        {"\"-list \"", RUN_NOT_AN_OPTION},
        {"\"-list\"\"\"", RUN_NOT_AN_OPTION},
        {"\"-list\"x y", RUN_NOT_AN_OPTION},
        {"-lst now", RUN_NOT_AN_OPTION},
        // Dashes for the hyphen: the ANSI code page's en and em dash, UTF-8's
        // en dash, hyphen, horizontal bar and minus sign; and the signs
        // beside them, which are none.
        {"\x96sync", RUN_NOT_AN_OPTION},
        {"\x97list", RUN_NOT_AN_OPTION},
        {"\xE2\x80\x93sync", RUN_NOT_AN_OPTION},
        {"\xE2\x80\x90list", RUN_NOT_AN_OPTION},
        {"\xE2\x88\x92sync", RUN_NOT_AN_OPTION},
        {"\xE2\x80\x95list", RUN_NOT_AN_OPTION},  // the horizontal bar, the last of the dashes
        {"\xE2\x80\x96list", RUN_DIALOG},         // a double vertical line
        {"\xE2\x88\x93sync", RUN_DIALOG},         // the minus-or-plus sign
        {"\xE2\x80\x98list", RUN_DIALOG},         // a quotation mark, not a dash
        {"\xE2\x80", RUN_DIALOG},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command_line != nullptr ? c.command_line : "(null)");
        EXPECT_EQ(run_mode(c.command_line), c.mode);
    }
}

TEST(CommandOptions, WordsSplitByTheRuntimesRules)
{
    const struct {
        const char *text;
        std::vector<std::string> words;
    } cases[] = {
        {"a b\tc", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\" a", {"", "a"}},
        // Backslashes are kept unless a double quote follows them.
        {"C:\\ZYN\\trellis\\ x", {"C:\\ZYN\\trellis\\", "x"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\\"b", {"a\"b"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        // Two double quotes inside a quoted part are one kept quote.
        {"\"a\"\"b\" c", {"a\"b", "c"}},
        // A quoted part the text ends in is kept as it stands.
        {"\"a b", {"a b"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> words;
        char word[COMMAND_WORD_SIZE];
        for (const char *rest = next_command_word(c.text, word, sizeof word); rest != nullptr;
             rest = next_command_word(rest, word, sizeof word))
            words.push_back(word);
        EXPECT_EQ(words, c.words);
    }
}

TEST(CommandOptions, ALongWordIsCutInItsBufferAndStaysOneWord)
{
    std::string text = std::string(200, 'x') + " y";
    char word[8];
    const char *rest = next_command_word(text.c_str(), word, sizeof word);
    EXPECT_STREQ(word, "xxxxxxx");
    ASSERT_NE(rest, nullptr);
    EXPECT_STREQ(next_command_word(rest, word, sizeof word), "");
    EXPECT_STREQ(word, "y");
    EXPECT_EQ(run_mode(("-list" + std::string(300, 't')).c_str()), RUN_NOT_AN_OPTION);
}

TEST(CommandOptions, ArgumentsFollowTheProgramsNameAndTheBlanksAfterIt)
{
    const struct {
        const char *command_line;
        const char *arguments;
    } cases[] = {
        {"trellis.exe -list", "-list"},
        {"trellis.exe", ""},
        {"", ""},
        {"trellis.exe -q ", "-q "},
        {"\"C:\\Program Files\\ZYN\\trellis\\trellis.exe\" -q", "-q"},
        {"\"C:\\Program Files\"\\ZYN\\trellis.exe  \t-sync", "-sync"},
        {"\"C:\\Program Files\\trellis.exe", ""},
        {"trellis.exe\t\x01\x1f -apply", "-apply"},
        // Bytes from 0x80 up are neither blanks nor the end of the name.
        {"trellis.exe \x96sync", "\x96sync"},
        {"trellis.exe \xE2\x80\x93sync", "\xE2\x80\x93sync"},
        {"C:\\Werkzeuge\\\xC4nderung\\trellis.exe -list", "-list"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command_line);
        EXPECT_STREQ(program_arguments(c.command_line), c.arguments);
    }
}
