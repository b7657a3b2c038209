// The record of a replacement under way. Before the creation pass removes a
// queue to make it anew, it writes what it is about to make and the old
// queue's whole description into a registry key of trellis's own,
// HKLM\SOFTWARE\Quorvantis\trellis\Replacements\<queue>, so that a run cut
// short between the removal and the creation (killed, the machine down)
// leaves the next run what it needs to finish the work: the new queue, or
// the old one made again (batch/replacement_recovery.h). The record goes
// once the replacement has come to its end.
#pragma once

#include <windows.h>

#include <cstddef>

#include "batch/queue_discovery.h"

const char REPLACEMENTS_KEY[] = "SOFTWARE\\Quorvantis\\trellis\\Replacements";

const size_t RECORD_QUEUE_SIZE = 32;
const size_t RECORD_ENTRY_SIZE = 520;
const size_t RECORD_WHY_SIZE = 160;

// What a replacement makes of a queue, and what the queue was.
struct ReplacementRecord {
    char queue[RECORD_QUEUE_SIZE];
    // The new form: a pipe queue to node, or, when node is empty, a local
    // batch queue whose interpreter entry is entry.
    char node[NODE_NAME_SIZE];
    char entry[RECORD_ENTRY_SIZE];
    // The old queue as the service described it, everything restore_queue
    // needs (its node is read again from its entry; unknown_reason unused).
    QueueDescription old;
};

// Writes the record whole: every value, then "Complete" = 1 as the last one,
// then the key flushed to disk. 0 once it is there whole; otherwise the
// registry's status and nothing of it left: ERROR_ALREADY_EXISTS when a
// record of the queue is there already (it is left as it is).
LONG write_replacement_record(const ReplacementRecord &record);

// What read_replacement_record found.
enum RecordFound {
    RECORD_NONE,        // no record of the queue
    RECORD_WHOLE,       // a whole record, in *record
    RECORD_PARTIAL,     // its writing was cut short: no queue was touched yet
    RECORD_UNREADABLE,  // marked whole, but a value is missing or wrong (why says which)
};

// Reads the record of the queue. why (may be null) receives, for
// RECORD_UNREADABLE, which value could not be read and why.
RecordFound read_replacement_record(const char *queue, ReplacementRecord *record, char *why,
                                    size_t why_size);

// Removes the record of the queue, and the Replacements key with its last
// record. 0 when it is gone (or was never there), else the registry's status.
LONG remove_replacement_record(const char *queue);

// 0 when this user may change and remove the record of the queue (it is
// opened so for a moment), else the registry's status: a user who may not
// write there may not change the batch service's queues either.
LONG may_remove_replacement_record(const char *queue);

// The queues that have a record, whole or not, as the catalogue spells
// them (a key that names no queue of the suite is passed over); answers how
// many were put in names (at most max).
int recorded_replacements(const char *names[], int max);
