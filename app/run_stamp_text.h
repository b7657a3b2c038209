// The platform-free pieces of a run's stamp: a time in UTC as ISO 8601
// text, and the CRC-32 by which a file's bytes are told apart. Free of
// windows.h.
#pragma once

#include <cstddef>
#include <cstdint>

// "2027-01-03T01:02:03.456Z" and its terminator.
const size_t UTC_TIME_TEXT_SIZE = 25;

struct UtcTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    int millisecond;
};

// Writes the time as "YYYY-MM-DDThh:mm:ss.mmmZ" (cut to size, terminated).
void format_utc_time(const UtcTime &time, char *text, size_t size);

// The CRC-32 of ZIP and PNG (reflected, polynomial 0xEDB88320, starting and
// ending with all bits set): "123456789" gives 0xCBF43926.
uint32_t crc32_of(const void *data, size_t size);
