// The reader's look at queue.lst, taken whole: a look that may have met a
// writer (the file changed while it was read, or was written a moment
// before) is taken again until two looks agree, so that nothing is made of
// a file caught while an editor saves it in place.
#pragma once

#include <windows.h>

#include "store/queue_list_bytes.h"
#include "store/queue_list_snapshot.h"

// A last write younger than this may be a writer still at work.
const DWORD QUEUE_LIST_SETTLE_MS = 2000;
// The pause before such a look is taken again: a writer that stops for
// longer than this in the middle of its save goes unseen.
const DWORD QUEUE_LIST_RECHECK_MS = 250;
// The most paused in all before a file that keeps changing counts as
// unreadable.
const DWORD QUEUE_LIST_WHOLE_WAIT_MS = 5000;

// take_queue_list_snapshot, repeated after QUEUE_LIST_RECHECK_MS while the
// look may have met a writer, until a look is settled (unchanged while it
// was read, last written QUEUE_LIST_SETTLE_MS or more before) or finds what
// the look before it found (no file both times, or the same bytes and last
// write, neither changed while read). A first look that finds no file, and
// any look that cannot read it, is kept as it is. splitter, when given, is
// begun again before every look, so that it holds the lines of the look
// kept.
void take_whole_queue_list_snapshot(const char *path, QueueListSnapshot *snapshot,
                                    QueueListSplitter *splitter);
