/*
 * Decodes the record at the start of a block into an AnswerBlock, turning the 32-bit addresses
 * stored in it into offsets from the block's first byte. read_answer_block takes the plain words
 * first, then sends each address through read_text or inside, which check it against the block's
 * size before anything is read there. The result is gathered in a local and copied out only after
 * the last check, so a rejected block leaves the caller's out unchanged.
 */
#include "batch/answer_block.h"

#include <cstring>

namespace {

const size_t WORD_SIZE = 4;
const size_t KIND_OFFSET = 4;
const size_t SETTING_OFFSET = 12;
const size_t ENABLED_STATE_OFFSET = 16;
const size_t STARTED_STATE_OFFSET = 20;
const size_t FIXED_SETTING_OFFSET = 28;
const size_t TEXT_FIELD_OFFSET = 36;
const size_t ENTRIES_OFFSET = 64;
const size_t ENTRY_NAME_OFFSET = 68;

uint32_t word_at(const unsigned char *block, size_t offset)
{
    uint32_t word;
    // Copied bytewise because an entry list may begin at any offset, where a direct 32-bit read
    // could be misaligned.
    memcpy(&word, block + offset, sizeof word);
    return word;
}

// The offset of pointer within the block when count bytes from it lie
// inside.
bool inside(uint32_t pointer, size_t count, size_t size, uint32_t base, size_t *offset)
{
    if (pointer < base)
        return false;
    size_t at = (size_t)(pointer - base);
    // Subtracting keeps the sum at + count from overflowing: with size 100 and at 98, a count of 4
    // is refused because 2 bytes remain.
    if (at >= size || count > size - at)
        return false;
    *offset = at;
    return true;
}

// A text pointer: null, or a text whose terminator lies inside too.
bool read_text(const unsigned char *block, size_t size, uint32_t base, uint32_t pointer,
               AnswerText *text)
{
    *text = AnswerText{false, 0, 0};
    if (pointer == 0)
        return true;
    size_t offset;
    if (!inside(pointer, 1, size, base, &offset))
        return false;
    const void *end = memchr(block + offset, '\0', size - offset);
    if (end == nullptr)
        return false;
    *text = AnswerText{true, offset, (size_t)((const unsigned char *)end - (block + offset))};
    return true;
}

}  // namespace

int read_answer_block(const unsigned char *block, size_t size, uint32_t base, AnswerBlock *out)
{
    // The highest fixed offset read below is 68, so a full record covers every one of those reads.
    if (block == nullptr || size < ANSWER_RECORD_SIZE)
        return 0;
    AnswerBlock answer = {};
    answer.kind = (int32_t)word_at(block, KIND_OFFSET);
    answer.setting = (int32_t)word_at(block, SETTING_OFFSET);
    answer.enabled_state = (int32_t)word_at(block, ENABLED_STATE_OFFSET);
    answer.started_state = (int32_t)word_at(block, STARTED_STATE_OFFSET);
    answer.fixed_setting = (int32_t)word_at(block, FIXED_SETTING_OFFSET);
    if (!read_text(block, size, base, word_at(block, TEXT_FIELD_OFFSET), &answer.text_field) ||
        !read_text(block, size, base, word_at(block, ENTRY_NAME_OFFSET), &answer.entry_name))
        return 0;
    // Two steps lead to the text: this word locates the list, and the list's first word locates
    // the entry.
    uint32_t list = word_at(block, ENTRIES_OFFSET);
    if (list != 0) {
        size_t list_offset;
        if (!inside(list, WORD_SIZE, size, base, &list_offset) ||
            !read_text(block, size, base, word_at(block, list_offset), &answer.entry))
            return 0;
    }
    *out = answer;
    return 1;
}
