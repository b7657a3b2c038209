#include "app/zynmount_check.h"

#include <cstdio>

#include "app/event_log.h"
#include "common/system_calls.h"
#include "common/zynmount_binding.h"

int zynmount_ready(UnusableMountEvent event)
{
    ZynmountBinding binding;
    if (bind_zynmount(&binding))
        return 1;
    char reason[MAX_PATH + 1024];
    zynmount_failure_text(binding, reason, sizeof reason);
    // One line: a run without windows writes it as it stands.
    char text[sizeof reason + 128];
    snprintf(text, sizeof text,
             "%s trellis takes it from its own directory only; nothing was done.", reason);
    system_calls.message_box(nullptr, text, "ERROR", MB_OK | MB_ICONERROR);
    if (event == EVENT_WHEN_UNUSABLE) {
        const char *lines[] = {text};
        write_run_event(EVENT_RUN_FAILED, lines, 1);
    }
    return 0;
}
