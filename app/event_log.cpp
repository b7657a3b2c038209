#include "app/event_log.h"

#include <cstdio>
#include <cstring>

namespace {

const wchar_t EVENT_SOURCE[] = L"trellis";
const char LEFT_OUT_TEXT[] = "(%d more lines are left out)";

WORD event_type(RunEventKind kind)
{
    switch (kind) {
    case EVENT_RUN_FAILED:
    case EVENT_PASS_FAILED:
        return EVENTLOG_ERROR_TYPE;
    case EVENT_RUN_NOT_DONE:
    case EVENT_PASS_NOT_DONE:
        return EVENTLOG_WARNING_TYPE;
    default:
        return EVENTLOG_INFORMATION_TYPE;
    }
}

// Appends text as wide characters (the system's ANSI code page, as the
// run's other text is read); false when it does not fit.
bool append_wide(wchar_t *text, size_t size, size_t *used, const char *part)
{
    int length = (int)strlen(part);
    if (length == 0)
        return true;
    int needed = MultiByteToWideChar(CP_ACP, 0, part, length, nullptr, 0);
    if (needed <= 0 || *used + (size_t)needed + 1 > size)
        return false;
    MultiByteToWideChar(CP_ACP, 0, part, length, text + *used, needed);
    *used += (size_t)needed;
    text[*used] = L'\0';
    return true;
}

}  // namespace

void write_run_event(RunEventKind kind, const char *const *lines, int count)
{
    if (kind == EVENT_NONE)
        return;
    static wchar_t text[EVENT_TEXT_LIMIT + 64];
    size_t used = 0;
    text[0] = L'\0';
    const size_t room = EVENT_TEXT_LIMIT;
    for (int i = 0; i < count; i++) {
        size_t before = used;
        if ((i > 0 && !append_wide(text, room, &used, "\r\n")) ||
            !append_wide(text, room, &used, lines[i])) {
            used = before;
            text[used] = L'\0';
            char left_out[64];
            snprintf(left_out, sizeof left_out, LEFT_OUT_TEXT, count - i);
            append_wide(text, sizeof text / sizeof text[0], &used, "\r\n");
            append_wide(text, sizeof text / sizeof text[0], &used, left_out);
            break;
        }
    }
    HANDLE source = RegisterEventSourceW(nullptr, EVENT_SOURCE);
    if (source == nullptr)
        return;
    const wchar_t *strings[1] = {text};
    ReportEventW(source, event_type(kind), 0, (DWORD)kind, nullptr, 1, 0, strings, nullptr);
    DeregisterEventSource(source);
}
