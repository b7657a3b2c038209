// Feeds arbitrary bytes to the check of the batch service's answer block,
// as the block itself, seen from a base address that the pointers in it can
// hit. Whatever is accepted must lie inside the block: each text's bytes and
// its terminator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "batch/answer_block.h"

namespace {

const uint32_t BASE = 0x1000;

void check(bool holds)
{
    if (!holds)
        abort();
}

void check_text(const std::vector<unsigned char> &block, const AnswerText &text)
{
    if (!text.present)
        return;
    check(text.offset < block.size() && text.length < block.size() - text.offset);
    check(block[text.offset + text.length] == '\0');
    check(memchr(&block[text.offset], '\0', text.length) == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy of exactly the given size, so that a read past it is caught.
    std::vector<unsigned char> block(data, data + size);
    AnswerBlock answer;
    if (read_answer_block(block.data(), block.size(), BASE, &answer) == 0)
        return 0;
    check(block.size() >= ANSWER_RECORD_SIZE);
    check_text(block, answer.text_field);
    check_text(block, answer.entry);
    check_text(block, answer.entry_name);
    return 0;
}
