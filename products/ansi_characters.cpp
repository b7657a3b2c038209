#include "products/ansi_characters.h"

const char *next_character(const char *p, LeadByteTest is_lead_byte)
{
    if (*p == '\0')
        return p;
    if (is_lead_byte(static_cast<unsigned char>(*p)) && p[1] != '\0')
        return p + 2;
    return p + 1;
}

bool ends_with_backslash_character(const char *text, LeadByteTest is_lead_byte)
{
    const char *last = nullptr;
    for (const char *p = text; *p != '\0'; p = next_character(p, is_lead_byte))
        last = p;
    return last != nullptr && *last == '\\' && next_character(last, is_lead_byte) == last + 1;
}
