// Reading the batch service's answer to an information query without
// trusting it: the answer is a block that begins with a queue record
// (19 words of 32 bits) whose pointers lead to an entry list and to texts.
// Every pointer and every text followed must lie wholly inside the block of
// the size the service reported. Free of windows.h, so that the check can
// be fuzzed on the host.
#pragma once

#include <cstddef>
#include <cstdint>

const size_t ANSWER_RECORD_SIZE = 76;

// A text of the block: where it starts and how long it is, without its
// terminator, which lies inside the block too.
struct AnswerText {
    bool present;  // false for a null pointer
    size_t offset;
    size_t length;
};

struct AnswerBlock {
    int32_t kind;           // word 1
    int32_t setting;        // word 3
    int32_t enabled_state;  // word 4, as the service gave it
    int32_t started_state;  // word 5, as the service gave it
    int32_t fixed_setting;  // word 7
    AnswerText text_field;  // word 9
    AnswerText entry;       // the first entry of the list of word 16
    AnswerText entry_name;  // word 17
};

// 1 with out filled when the block is well formed; 0 when it is shorter than
// a record, or a pointer or a text it leads to does not lie wholly inside.
// base is the address at which the service's pointers see the block's first
// byte. A null list pointer, or a list whose first entry is null, gives an
// entry that is not present.
int read_answer_block(const unsigned char *block, size_t size, uint32_t base, AnswerBlock *out);
