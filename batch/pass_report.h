// What the creation pass could not do, collected queue by queue and shown
// once at its end: in a message box, or on standard output in a batch job.
#pragma once

#include <cstddef>

// More than the walk has queue appearances (31), so every queue finds room.
const int MAX_REPORT_LINES = 40;
const size_t REPORT_LINE_SIZE = 2600;

const char PASS_REPORT_HEADING[] = "These queues were not created as asked:";

// Forgets every line; the pass starts with this.
void clear_pass_report();

// Adds one line, "<queue>: <what>" (cut to REPORT_LINE_SIZE).
void report_queue(const char *queue, const char *what);

int pass_report_count();
const char *pass_report_line(int index);

// Nothing when no line was added; otherwise the heading and one line per
// queue, in a box with the warning icon and no owner window, or on standard
// output when batch_job is 1 (the program runs as a batch job).
void show_pass_report(int batch_job);
