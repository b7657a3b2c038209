// The queue description that the batch service's client library takes when
// it creates a queue, and that heads its answer to an information query:
// 19 words of 32 bits, text pointers among them, so only a 32-bit build can
// hand it over. The library and its callers must agree on this layout.
#pragma once

#include <cstddef>
#include <cstdint>

const int32_t QUEUE_KIND_BATCH = 1;
const int32_t QUEUE_KIND_PIPE = 2;

// Word 3 of every queue the creation pass makes.
const int32_t QUEUE_SETTING = 16;
// Word 7 of every record.
const int32_t QUEUE_FIXED_SETTING = 80000000;

// Words 4 and 5 of an information answer: whether the queue accepts jobs
// (enabled) and whether it runs them (started). A creation hands 0 in both;
// an answer with 0, or any value but these two, does not say.
const int32_t SWITCH_NOT_GIVEN = 0;
const int32_t SWITCH_ON = 1;
const int32_t SWITCH_OFF = 2;

struct QueueRecord {
    const char *name;            // word 0: the queue's name
    int32_t kind;                // word 1: QUEUE_KIND_BATCH or QUEUE_KIND_PIPE
    int32_t unused_2;            // word 2
    int32_t setting;             // word 3
    int32_t enabled_state;       // word 4: answer only, SWITCH_*
    int32_t started_state;       // word 5: answer only, SWITCH_*
    int32_t unused_6;            // word 6
    int32_t fixed_setting;       // word 7
    int32_t unused_8;            // word 8
    const char *text_field;      // word 9: " "
    int32_t unused_10[6];        // words 10 to 15
    const char *const *entries;  // word 16: null-terminated list, one entry
    const char *entry_name;      // word 17: batch queue: the name the entry defines
    int32_t unused_18;           // word 18
};

static_assert(sizeof(QueueRecord) == 76, "the service expects 19 words of 32 bits");
static_assert(offsetof(QueueRecord, entries) == 64, "word 16 sits at offset 64");
