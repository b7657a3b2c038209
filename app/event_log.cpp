#include "app/event_log.h"

namespace {

const wchar_t EVENT_SOURCE[] = L"trellis";

WORD event_type(RunEventKind kind)
{
    switch (kind) {
    case EVENT_RUN_FAILED:
    case EVENT_PASS_FAILED:
        return EVENTLOG_ERROR_TYPE;
    case EVENT_RUN_NOT_DONE:
    case EVENT_PASS_NOT_DONE:
    case EVENT_REPLACEMENTS_NOT_FINISHED:
        return EVENTLOG_WARNING_TYPE;
    default:
        return EVENTLOG_INFORMATION_TYPE;
    }
}

}  // namespace

void write_run_event(RunEventKind kind, const char *const *lines, int count)
{
    if (kind == EVENT_NONE)
        return;
    static char text[EVENT_TEXT_LIMIT + 1];
    join_event_lines(lines, count, text, sizeof text);
    // The system's ANSI code page, as the run's other text is read; a
    // character never takes more room in UTF-16 than its bytes.
    static wchar_t wide[EVENT_TEXT_LIMIT + 1];
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, (int)(sizeof wide / sizeof wide[0])) == 0)
        wide[0] = L'\0';
    HANDLE source = RegisterEventSourceW(nullptr, EVENT_SOURCE);
    if (source == nullptr)
        return;
    const wchar_t *strings[1] = {wide};
    ReportEventW(source, event_type(kind), 0, (DWORD)kind, nullptr, 1, 0, strings, nullptr);
    DeregisterEventSource(source);
}
