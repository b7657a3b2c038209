// What a run without windows says of itself, so that its report is told
// apart from every other workstation's and every other run's: the
// computer's name and the run's time (UTC), which begin every row of its
// table, and the lines it writes beside the table and into its event: what
// ran where and when, the batch service, the queue.lst it read (its path,
// size, last write and the CRC-32 of the bytes read), and the code page of
// its text.
#pragma once

#include <cstddef>

#include "app/run_stamp_text.h"

// The NetBIOS name is at most 15 characters.
const size_t STAMP_COMPUTER_SIZE = 64;

struct RunStamp {
    char computer[STAMP_COMPUTER_SIZE];  // "-" when it cannot be had
    char time[UTC_TIME_TEXT_SIZE];
};

extern RunStamp run_stamp;

// Takes the computer's name and the time now.
void take_run_stamp();

// "<computer><TAB><time><TAB><row>": a row of the table.
void stamped_row(const char *row, char *line, size_t size);

// "computer<TAB>time<TAB><header>": the table's header.
void stamped_header(const char *header, char *line, size_t size);

// "trellis 2.0.0 -sync on WS01 at 2027-01-03T01:02:03.456Z"
void run_line(const char *option, char *line, size_t size);

// "service: present", "absent" or "unusable" (jobvex.dll could not be used).
void service_line(int service_present, char *line, size_t size);

// "queue.lst: read <path>, 312 bytes, last written <time>, CRC-32 1A2B3C4D";
// "absent <path>: no file at that path"; "unreadable <path>: <why>"; "not
// read in this run" when read is 0.
void queue_list_stamp_line(int read, char *line, size_t size);

// "code page: 1252 (ANSI)"
void code_page_line(char *line, size_t size);
