// queue.lst as the program reads it at start and saves it at the end.
#pragma once

// Resets queue_config and fills it from queue.lst; a missing or unreadable
// file leaves the reset state. Reports nothing.
void read_queue_list();

// Writes queue_config's nodes to queue.lst by the safe save; a failure is
// told to the user (or on standard output in a batch job).
void write_queue_list();
