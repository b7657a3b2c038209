// Stepping through texts with the lead bytes of a double-byte code page and
// of a single-byte one, given as tables: a backslash that is the second byte
// of a character is no trailing backslash.
#include "products/ansi_characters.h"

#include <gtest/gtest.h>

namespace {

// The lead bytes of code page 932.
bool shift_jis_lead_byte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
}

bool no_lead_byte(unsigned char)
{
    return false;
}

TEST(AnsiCharacters, StepsOverTwoByteCharactersButNotOverTheEnd)
{
    struct Case {
        const char *text;
        LeadByteTest lead;
        long step;  // from the text's first byte
    };
    const Case cases[] = {
        {"", shift_jis_lead_byte, 0},       {"a", shift_jis_lead_byte, 1},
        {"\x95\\", shift_jis_lead_byte, 2}, {"\x95\\", no_lead_byte, 1},
        {"\x95", shift_jis_lead_byte, 1},   {"\xa0\\", shift_jis_lead_byte, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(next_character(c.text, c.lead) - c.text, c.step) << c.text;
}

TEST(AnsiCharacters, TrailingBackslashIsACharacterOfItsOwn)
{
    struct Case {
        const char *text;
        LeadByteTest lead;
        bool ends_with_backslash;
    };
    const Case cases[] = {
        {"", shift_jis_lead_byte, false},
        {"\\", shift_jis_lead_byte, true},
        {"C:\\zy", shift_jis_lead_byte, false},
        {"C:\\zy\\", shift_jis_lead_byte, true},
        // The character U+8868 of code page 932 is 0x95 0x5c: no backslash.
        {"C:\\\x95\\", shift_jis_lead_byte, false},
        {"C:\\\x95\\", no_lead_byte, true},
        {"C:\\\x95\\\\", shift_jis_lead_byte, true},
        // Two two-byte characters, the second ending in 0x5c.
        {"C:\\\x81\x40\x95\\", shift_jis_lead_byte, false},
        // A lead byte whose second byte would be 0x5c but is the first byte's
        // own second: 0x95 0x95 is one character, the backslash another.
        {"\x95\x95\\", shift_jis_lead_byte, true},
        {"\x95\x95\x95\\", shift_jis_lead_byte, false},
        // A lead byte at the end stands alone.
        {"C:\\\x95", shift_jis_lead_byte, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ends_with_backslash_character(c.text, c.lead), c.ends_with_backslash) << c.text;
}

}  // namespace
