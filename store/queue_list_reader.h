// Reads queue.lst into queue_config.
#pragma once

// Resets queue_config and fills it from queue.lst; a missing or unreadable
// file leaves the reset state. Reports nothing.
void read_queue_list();

// Removes control characters (codes 0 to 31 and 127) from the end of text;
// a null pointer does nothing.
void trim_trailing_controls(char *text);
