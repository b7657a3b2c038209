// Whether zynmount.dll can be used, asked at the start of every run but
// the usage's: without it nothing is done, and the user is told which file
// was looked for.
#pragma once

// 1 when the library is bound. Otherwise the user is told why (a box, or in
// a run without windows a line of its output) and, with leave_event, in an
// event of a run that could not work; answers 0, and the run then ends with
// EXIT_QUEUES_NOT_CREATED.
int zynmount_ready(bool leave_event);
