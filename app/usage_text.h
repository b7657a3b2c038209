// The usage that -?, /? and -h show: the options and the exit codes.
#pragma once

extern const char USAGE_CAPTION[];
extern const char USAGE_TEXT[];

// On standard output when it is redirected, else in a message box titled
// USAGE_CAPTION.
void show_usage();

// To the output of a run without windows (app/windowless_output.h), never
// in a box.
void write_usage();
