#include "common/error_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/text_copy.h"

void system_message(DWORD code, char *text, size_t size)
{
    char *message = nullptr;
    // The system allocates the buffer, to be freed with LocalFree. IGNORE_INSERTS leaves sequences
    // such as %1 as they are, since no arguments are passed.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, (LPSTR)&message, 0, nullptr);
    copy_text(text, size, length != 0 ? message : "");
    if (message != nullptr)
        LocalFree(message);
}

void error_text(DWORD code, char *text, size_t size)
{
    // strlen below needs a terminated text, which a buffer of size 0 cannot hold.
    if (size == 0)
        return;
    system_message(code, text, size);
    size_t length = strlen(text);
    while (length > 0 && ((unsigned char)text[length - 1] <= ' ' || text[length - 1] == 127))
        text[--length] = '\0';
    if (length == 0)
        snprintf(text, size, "system error %lu", (unsigned long)code);
}

void error_sentence(DWORD code, char *text, size_t size)
{
    error_text(code, text, size);
    size_t length = strlen(text);
    if (length > 0 && text[length - 1] != '.' && length + 1 < size) {
        text[length] = '.';
        text[length + 1] = '\0';
    }
}

void status_text(LONG status, char *text, size_t size)
{
    char reason[512];
    error_text((DWORD)status, reason, sizeof reason);
    snprintf(text, size, "status %ld: %s", (long)status, reason);
}

void runtime_error_text(char *text, size_t size)
{
    if (_doserrno != 0)
        error_text((DWORD)_doserrno, text, size);
    else
        copy_text(text, size, strerror(errno));
}

void clear_runtime_errors()
{
    errno = 0;
    _doserrno = 0;
}
