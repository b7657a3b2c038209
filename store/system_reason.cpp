/*
 * Fills the caller's buffer with Windows' message for an error code, or with the bare number.
 */
#include "store/system_reason.h"

#include <cstdio>

#include "store/queue_list_lines.h"

void system_reason(DWORD code, char *reason, size_t size)
{
    // Placeholders such as %1 stay as text, as no arguments are passed to fill them.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, 0, reason, static_cast<DWORD>(size), nullptr);
    if (n == 0)
        snprintf(reason, size, "error %lu", static_cast<unsigned long>(code));
    trim_trailing_controls(reason);
}
