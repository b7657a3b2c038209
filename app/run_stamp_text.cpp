/*
 * Formats a UTC time and computes a CRC-32 bit by bit, with no table and no state between calls.
 */
#include "app/run_stamp_text.h"

#include <cstdio>

void format_utc_time(const UtcTime &time, char *text, size_t size)
{
    snprintf(text, size, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", time.year, time.month, time.day,
             time.hour, time.minute, time.second, time.millisecond);
}

uint32_t crc32_of(const void *data, size_t size)
{
    const unsigned char *bytes = static_cast<const unsigned char *>(data);
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; i++) {
        crc ^= bytes[i];
        // The subtraction gives all ones when the low bit is 1, else 0, so the polynomial is mixed
        // in only for a 1.
        for (int bit = 0; bit < 8; bit++)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}
