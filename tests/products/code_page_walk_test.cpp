// The walk over the ANSI code page's lead bytes (IsDBCSLeadByte) against the
// window system's CharNextA, which product detection used before, for every
// byte of the code page this process runs in. ctest runs it in Wine's code
// pages 1252, 932, 936, 949 and 950, each chosen through the locale in
// LC_ALL.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "products/ansi_characters.h"
#include "products/product_installed.h"

namespace {

struct LocaleCodePage {
    const char *locale;
    UINT code_page;
    bool double_byte;
};
const LocaleCodePage LOCALES[] = {
    {"en_US.UTF-8", 1252, false}, {"ja_JP.UTF-8", 932, true}, {"zh_CN.UTF-8", 936, true},
    {"ko_KR.UTF-8", 949, true},   {"zh_TW.UTF-8", 950, true},
};

const LocaleCodePage *expected_code_page()
{
    const char *locale = getenv("LC_ALL");
    for (const LocaleCodePage &entry : LOCALES) {
        if (locale != nullptr && strcmp(locale, entry.locale) == 0)
            return &entry;
    }
    return nullptr;
}

bool ansi_lead_byte(unsigned char byte)
{
    return IsDBCSLeadByte(byte) != 0;
}

// dir_add_backslash as it stood with CharNextA.
void add_backslash_with_char_next(char *dir, size_t size)
{
    const char *last = nullptr;
    for (const char *p = dir; *p != '\0'; p = CharNextA(p))
        last = p;
    if (last != nullptr && *last == '\\' && CharNextA(last) == last + 1)
        return;
    size_t length = strlen(dir);
    if (length + 1 < size) {
        dir[length] = '\\';
        dir[length + 1] = '\0';
    }
}

TEST(CodePageWalk, RunsInTheCodePageItsLocaleNames)
{
    const LocaleCodePage *expected = expected_code_page();
    ASSERT_NE(expected, nullptr) << "LC_ALL names none of the locales of this test";
    EXPECT_EQ(GetACP(), expected->code_page);
    int lead_bytes = 0;
    for (int byte = 0; byte < 256; byte++)
        lead_bytes += ansi_lead_byte((unsigned char)byte);
    EXPECT_EQ(lead_bytes > 0, expected->double_byte) << lead_bytes << " lead bytes";
}

// Every byte followed by every byte (the terminator included).
TEST(CodePageWalk, StepsAsCharNextAForEveryPairOfBytes)
{
    int differ = 0;
    for (int first = 1; first < 256; first++) {
        for (int second = 0; second < 256; second++) {
            char text[3] = {(char)first, (char)second, '\0'};
            const char *walked = next_character(text, ansi_lead_byte);
            const char *stepped = CharNextA(text);
            if (walked != stepped && differ++ < 8)
                ADD_FAILURE() << std::hex << first << " " << second << ": " << walked - text
                              << " bytes on, CharNextA " << stepped - text;
        }
    }
    EXPECT_EQ(differ, 0);
}

// A directory whose last character holds the byte, in the forms that tell a
// trailing backslash from a second byte 0x5c.
TEST(CodePageWalk, AddsTheBackslashAsCharNextADid)
{
    int differ = 0;
    for (int byte = 1; byte < 256; byte++) {
        std::string c(1, (char)byte);
        const std::string forms[] = {"C:\\zy" + c, "C:\\zy" + c + "\\", c + "\\\\", c + c + "\\",
                                     "\\" + c + "\\" + c};
        for (const std::string &dir : forms) {
            char walked[32];
            char stepped[32];
            snprintf(walked, sizeof walked, "%s", dir.c_str());
            snprintf(stepped, sizeof stepped, "%s", dir.c_str());
            dir_add_backslash(walked, sizeof walked);
            add_backslash_with_char_next(stepped, sizeof stepped);
            if (strcmp(walked, stepped) != 0 && differ++ < 8)
                ADD_FAILURE() << std::hex << byte << " in \"" << dir << "\": \"" << walked
                              << "\", CharNextA \"" << stepped << "\"";
        }
    }
    EXPECT_EQ(differ, 0);
}

}  // namespace
