// The message boxes of a run while it holds the queues' lock
// (app/run_lock.h): a box waits for a person, and every other run on the
// workstation would wait with it. They are kept, answered with OK (no
// question is asked there: the boxes of that time are the access warning
// and the missing jobvex.dll), and shown in their order once the lock is let
// go.
#pragma once

#include <cstddef>

// How many boxes are kept; the denied latches and the library's single
// warning allow three in one pass.
const int MAX_DEFERRED_BOXES = 8;

// From now on system_calls.message_box keeps the box instead of showing it.
void defer_boxes();

// Puts back the box call that was in place before defer_boxes, and shows
// through it the boxes kept, in their order. Nothing when none were kept.
void show_deferred_boxes();
