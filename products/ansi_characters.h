// Stepping through a text one character at a time in the system's ANSI code
// page, as the window system's CharNextA does, without loading the window
// system: a lead byte of a double-byte code page (932, 936, 949, 950) and
// the byte after it are one character, so a backslash can be the second
// byte of a character ("\x95\x5c" in code page 932). Free of windows.h:
// the code page's lead bytes come as a test.
#pragma once

// Whether the byte begins a two-byte character in the code page.
typedef bool (*LeadByteTest)(unsigned char byte);

// The character after the one at p: p itself at the terminator, two bytes
// on for a lead byte that is not followed by the terminator, else one.
const char *next_character(const char *p, LeadByteTest is_lead_byte);

// Whether the text's last character is a backslash of its own, not the
// second byte of a two-byte character; false for an empty text.
bool ends_with_backslash_character(const char *text, LeadByteTest is_lead_byte);
