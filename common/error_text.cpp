#include "common/error_text.h"

#include <cstdio>

void system_error_text(DWORD error, char *text, size_t size)
{
    if (size == 0)
        return;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, text, (DWORD)size, nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                          text[length - 1] == ' '))
        text[--length] = '\0';
    if (length == 0)
        snprintf(text, size, "system error %lu", (unsigned long)error);
}
