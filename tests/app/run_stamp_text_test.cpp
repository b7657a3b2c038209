// The platform-free texts of a run's stamp: its time, and the CRC-32 of a
// file it read.
#include "app/run_stamp_text.h"

#include <gtest/gtest.h>

TEST(RunStampText, TimesAreUtcInIso8601WithMilliseconds)
{
    const struct {
        UtcTime time;
        const char *text;
    } cases[] = {
        {{2027, 1, 3, 1, 2, 3, 4}, "2027-01-03T01:02:03.004Z"},
        {{1999, 12, 31, 23, 59, 59, 999}, "1999-12-31T23:59:59.999Z"},
    };
    for (const auto &c : cases) {
        char text[UTC_TIME_TEXT_SIZE];
        format_utc_time(c.time, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
    char cut[11];
    format_utc_time(cases[0].time, cut, sizeof cut);
    EXPECT_STREQ(cut, "2027-01-03");
}

TEST(RunStampText, Crc32IsThatOfZip)
{
    EXPECT_EQ(crc32_of("", 0), 0u);
    EXPECT_EQ(crc32_of("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc32_of("The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
    // One byte changed, one line end written otherwise: another fingerprint.
    EXPECT_NE(crc32_of("node=SRV1\r\n", 11), crc32_of("node=SRV2\r\n", 11));
    EXPECT_NE(crc32_of("node=SRV1\r\n", 11), crc32_of("node=SRV1\n", 10));
}
