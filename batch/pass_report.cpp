#include "batch/pass_report.h"

#include <windows.h>

#include <cstdio>

#include "common/program_instance.h"
#include "common/system_calls.h"

namespace {

char lines[MAX_REPORT_LINES][REPORT_LINE_SIZE];
int line_count = 0;

}  // namespace

void clear_pass_report()
{
    line_count = 0;
}

void report_queue(const char *queue, const char *what)
{
    if (line_count >= MAX_REPORT_LINES)
        return;
    snprintf(lines[line_count], REPORT_LINE_SIZE, "%s: %s", queue, what);
    line_count++;
}

int pass_report_count()
{
    return line_count;
}

const char *pass_report_line(int index)
{
    return index >= 0 && index < line_count ? lines[index] : "";
}

void show_pass_report(int batch_job)
{
    if (line_count == 0)
        return;
    if (batch_job) {
        printf("\n%s\n", PASS_REPORT_HEADING);
        for (int i = 0; i < line_count; i++)
            printf("\n%s", lines[i]);
        printf("\n\n");
        fflush(stdout);
        return;
    }
    static char text[MAX_REPORT_LINES * REPORT_LINE_SIZE + sizeof PASS_REPORT_HEADING + 4];
    size_t used = (size_t)snprintf(text, sizeof text, "%s\n", PASS_REPORT_HEADING);
    for (int i = 0; i < line_count && used < sizeof text; i++) {
        int written = snprintf(text + used, sizeof text - used, "\n%s", lines[i]);
        if (written < 0)
            break;
        used += (size_t)written;
    }
    system_calls.message_box(nullptr, text, QUEUE_CREATION_CAPTION, MB_OK | MB_ICONWARNING);
}
