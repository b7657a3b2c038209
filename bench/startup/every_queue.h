// The benchmark's workstation for "trellis.exe -q" with nothing to do: every
// queue of the catalogue present, so that no installed product lacks one.
// The queues it adds carry a mark, and only marked queues are removed again,
// also after a run that was interrupted.
#pragma once

// Adds every queue of the catalogue that the workstation lacks; false when
// one cannot be added.
bool add_every_queue();

// Removes the queues that add_every_queue added, in this run or an earlier one.
void remove_added_queues();
