// Whether zynmount.dll can be used, asked at the start of every run but
// the usage's: without it nothing is done, and the user is told which file
// was looked for.
#pragma once

// Whether a run that cannot use the library also says so in an event.
enum UnusableMountEvent {
    NO_EVENT_WHEN_UNUSABLE,
    EVENT_WHEN_UNUSABLE,  // an event of a run that could not work
};

// 1 when the library is bound. Otherwise the user is told why (a box, or in
// a run without windows a line of its output) and, with EVENT_WHEN_UNUSABLE,
// in an event; answers 0, and the run then ends with
// EXIT_QUEUES_NOT_CREATED.
int zynmount_ready(UnusableMountEvent event);
