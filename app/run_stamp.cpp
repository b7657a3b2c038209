/*
 * Builds the lines by which a run's report is told apart. take_run_stamp fills the shared
 * run_stamp, and stamped_row and run_line read it afterwards, so it has to be called before them.
 * The queue.lst line draws on queue_list_seen instead, so the list must have been looked at before
 * read is passed as nonzero.
 */
#include "app/run_stamp.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "app/report_fields.h"
#include "batch/jobvex_binding.h"
#include "common/system_calls.h"
#include "common/text_copy.h"
#include "store/queue_list_snapshot.h"
#include "trellis_version.h"

// Both stay "-" until take_run_stamp, so a row built before it still has its two leading columns.
RunStamp run_stamp = {"-", "-"};

namespace {

UtcTime utc_time_of(const SYSTEMTIME &time)
{
    return UtcTime{time.wYear,   time.wMonth,  time.wDay,         time.wHour,
                   time.wMinute, time.wSecond, time.wMilliseconds};
}

// "<computer><TAB><time><TAB><fields>".
void stamp_fields(const char *computer, const char *time, const char *fields, char *line,
                  size_t size)
{
    // With size 0 there is no room even for the terminator, and size - 1 below would wrap around.
    if (size == 0)
        return;
    line[0] = '\0';
    append_field(line, size, computer);
    append_field(line, size, time);
    // The row's own tabs stay: it is fields already.
    size_t used = strnlen(line, size - 1);
    // used is at most size - 1, so at least one byte is left: an overlong row is cut but still
    // terminated.
    snprintf(line + used, size - used, "\t%s", fields);
}

}  // namespace

void take_run_stamp()
{
    char name[MAX_COMPUTERNAME_LENGTH + 1] = "";
    DWORD size = sizeof name;
    if (system_calls.get_computer_name(name, &size) && name[0] != '\0')
        copy_text(run_stamp.computer, sizeof run_stamp.computer, name);
    else
        copy_text(run_stamp.computer, sizeof run_stamp.computer, EMPTY_FIELD);
    SYSTEMTIME now;
    // The answer is already UTC, and it is kept as text, so the rows of one run carry the same
    // time however long the run takes.
    GetSystemTime(&now);
    format_utc_time(utc_time_of(now), run_stamp.time, sizeof run_stamp.time);
}

void stamped_row(const char *row, char *line, size_t size)
{
    stamp_fields(run_stamp.computer, run_stamp.time, row, line, size);
}

void stamped_header(const char *header, char *line, size_t size)
{
    stamp_fields("computer", "time", header, line, size);
}

void run_line(const char *option, char *line, size_t size)
{
    snprintf(line, size, "trellis %s %s on %s at %s", TRELLIS_VERSION_TEXT, option,
             run_stamp.computer, run_stamp.time);
}

void service_line(int service_present, char *line, size_t size)
{
    snprintf(line, size, "service: %s",
             !service_present    ? "absent"
             : jobvex_unusable() ? "unusable"
                                 : "present");
}

void queue_list_stamp_line(int read, char *line, size_t size)
{
    const QueueListSnapshot &seen = queue_list_seen;
    if (!read) {
        copy_text(line, size, "queue.lst: not read in this run");
        return;
    }
    if (seen.found == QUEUE_LIST_ABSENT) {
        snprintf(line, size, "queue.lst: absent %s: no file at that path", seen.path);
        return;
    }
    if (seen.found != QUEUE_LIST_READ) {
        snprintf(line, size, "queue.lst: unreadable %s: %s%s", seen.path,
                 seen.location_unknown ? "where queue.lst is cannot be known: " : "", seen.reason);
        return;
    }
    // write_time is one 64-bit number: the cast keeps its lower 32 bits, the shift brings down the
    // upper 32.
    FILETIME last_write = {(DWORD)seen.write_time, (DWORD)(seen.write_time >> 32)};
    SYSTEMTIME written = {};
    char when[UTC_TIME_TEXT_SIZE] = "-";
    if (FileTimeToSystemTime(&last_write, &written))
        format_utc_time(utc_time_of(written), when, sizeof when);
    // Without bytes the length is 0 and the CRC comes out as 00000000; the size printed is still
    // seen.size.
    unsigned long crc = crc32_of(seen.bytes, seen.bytes != nullptr ? (size_t)seen.size : 0);
    snprintf(line, size, "queue.lst: read %s, %llu bytes, last written %s, CRC-32 %08lX", seen.path,
             seen.size, when, crc);
}

void code_page_line(char *line, size_t size)
{
    snprintf(line, size, "code page: %u (ANSI)", GetACP());
}
