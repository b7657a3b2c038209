#include "store/queue_list_utf16.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/error_text.h"

namespace {

const int SYSTEM_REASON_SIZE = 512;

// The code units after the mark, in this machine's order.
wchar_t *code_units(const unsigned char *data, size_t units)
{
    wchar_t *wide = static_cast<wchar_t *>(malloc(units * sizeof(wchar_t)));
    if (wide == nullptr)
        return nullptr;
    bool big_endian = data[0] == 0xFE;
    for (size_t i = 0; i < units; i++) {
        unsigned char first = data[2 + 2 * i];
        unsigned char second = data[3 + 2 * i];
        wide[i] = static_cast<wchar_t>(big_endian ? (first << 8) | second : (second << 8) | first);
    }
    return wide;
}

}  // namespace

char *queue_list_utf16_text(const char *data, size_t size, size_t *length, char *reason,
                            size_t reason_size)
{
    *length = 0;
    if (size % 2 != 0) {
        snprintf(reason, reason_size, "%s",
                 "It is UTF-16 text (it begins with a UTF-16 byte-order mark) of an odd number "
                 "of bytes: its end is cut off.");
        return nullptr;
    }
    size_t units = (size - 2) / 2;
    if (units == 0) {
        char *empty = static_cast<char *>(malloc(1));
        if (empty == nullptr)
            error_text(ERROR_NOT_ENOUGH_MEMORY, reason, reason_size);
        return empty;
    }
    wchar_t *wide = code_units(reinterpret_cast<const unsigned char *>(data), units);
    if (wide == nullptr) {
        error_text(ERROR_NOT_ENOUGH_MEMORY, reason, reason_size);
        return nullptr;
    }
    // A UTF-8 code page holds every character, but takes no question about
    // stand-ins; an unpaired surrogate is refused there instead.
    UINT page = GetACP();
    DWORD flags = page == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL defaulted = FALSE;
    BOOL *ask_defaulted = page == CP_UTF8 ? nullptr : &defaulted;
    int count = static_cast<int>(units);
    DWORD error = 0;
    char *text = nullptr;
    int made = 0;
    int needed = WideCharToMultiByte(page, flags, wide, count, nullptr, 0, nullptr, ask_defaulted);
    if (needed > 0)
        text = static_cast<char *>(malloc(static_cast<size_t>(needed)));
    if (needed <= 0)
        error = GetLastError();
    else if (text == nullptr)
        error = ERROR_NOT_ENOUGH_MEMORY;
    else
        made = WideCharToMultiByte(page, flags, wide, count, text, needed, nullptr, ask_defaulted);
    if (text != nullptr && made <= 0)
        error = GetLastError();
    free(wide);
    if (made > 0 && !defaulted && memchr(text, '\0', static_cast<size_t>(made)) == nullptr) {
        *length = static_cast<size_t>(made);
        return text;
    }
    free(text);
    if (defaulted) {
        snprintf(reason, reason_size,
                 "It is UTF-16 text holding characters that the system's ANSI code page (%u) has "
                 "no place for. Save it as ANSI text.",
                 page);
    } else if (made > 0) {
        snprintf(reason, reason_size, "%s",
                 "It begins with a UTF-16 byte-order mark but holds NUL characters, as UTF-32 "
                 "text does. Save it as ANSI text.");
    } else {
        char why[SYSTEM_REASON_SIZE];
        error_text(error, why, sizeof why);
        snprintf(reason, reason_size,
                 "It is UTF-16 text that cannot be had in the system's ANSI code page (%u): %s",
                 page, why);
    }
    return nullptr;
}
