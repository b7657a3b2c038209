// Walks the drive letters from A: to Z: for one that is free.
#pragma once

// With *restart set: clears it and reads the drives as they are now, from A:.
// Otherwise goes on after the letter answered last. Writes each letter it
// looks at ("G:") to drive (3 bytes at least); 1 when that letter is free,
// 0 when no letter is left (until the next restart).
int next_free_drive(int *restart, char *drive);
