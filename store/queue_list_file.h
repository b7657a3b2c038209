// queue.lst as the program reads it at start and saves it at the end.
#pragma once

// Resets queue_config and fills it from queue.lst, taken whole (store/
// queue_list_whole_read.h); a missing or unreadable file (its directory out
// of reach, a file that kept changing, UTF-16 text the ANSI code page cannot
// hold), or a location that cannot be known, leaves the reset state and is
// kept in queue_list_seen. Reports nothing.
void read_queue_list();

// Writes queue_config's nodes to queue.lst by the safe save, which asks
// first when where queue.lst is cannot be known; a failure is told to the
// user (or on standard output in a batch job). A save that put the new
// content in place is kept in queue_list_save_record, beside what the last
// read found.
void write_queue_list();
