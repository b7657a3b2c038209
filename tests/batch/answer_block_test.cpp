// The check of the service's answer block: every pointer followed and every
// text read lies wholly inside the block of the size reported.
#include "batch/answer_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const uint32_t BASE = 0x10000;

// A block as the service lays it out: the record, a two-word list, then the
// texts; the pointers are addresses seen from BASE.
struct Block {
    std::vector<unsigned char> bytes;

    Block() : bytes(ANSWER_RECORD_SIZE + 8, 0)
    {
        put(4, 2);                           // kind: pipe
        put(12, 16);                         // setting
        put(28, 80000000);                   // fixed setting
        put(64, BASE + ANSWER_RECORD_SIZE);  // the list
        put(36, text(" "));                  // word 9
        put(ANSWER_RECORD_SIZE, text("ZYplot@NODE"));
    }
    void put(size_t offset, uint32_t word)
    {
        memcpy(&bytes[offset], &word, sizeof word);
    }
    uint32_t text(const std::string &value)
    {
        uint32_t at = BASE + (uint32_t)bytes.size();
        bytes.insert(bytes.end(), value.begin(), value.end());
        bytes.push_back('\0');
        return at;
    }
    int read(AnswerBlock *answer, size_t size = 0) const
    {
        return read_answer_block(bytes.data(), size != 0 ? size : bytes.size(), BASE, answer);
    }
    std::string at(const AnswerText &t) const
    {
        return std::string(reinterpret_cast<const char *>(&bytes[t.offset]), t.length);
    }
};

}  // namespace

TEST(AnswerBlock, WellFormedBlockGivesItsWordsAndTexts)
{
    Block block;
    AnswerBlock answer;
    ASSERT_EQ(block.read(&answer), 1);
    EXPECT_EQ(answer.kind, 2);
    EXPECT_EQ(answer.setting, 16);
    EXPECT_EQ(answer.fixed_setting, 80000000);
    EXPECT_EQ(block.at(answer.text_field), " ");
    EXPECT_EQ(block.at(answer.entry), "ZYplot@NODE");
    EXPECT_FALSE(answer.entry_name.present);
    EXPECT_EQ(answer.enabled_state, 0);  // the block does not say
    EXPECT_EQ(answer.started_state, 0);

    // Words 4 and 5 are handed on as given; the reader of the description
    // decides what they mean.
    block.put(16, 2);
    block.put(20, 1);
    ASSERT_EQ(block.read(&answer), 1);
    EXPECT_EQ(answer.enabled_state, 2);
    EXPECT_EQ(answer.started_state, 1);

    // No list, or a list whose first entry is null: no entry, not malformed.
    block.put(ANSWER_RECORD_SIZE, 0);
    ASSERT_EQ(block.read(&answer), 1);
    EXPECT_FALSE(answer.entry.present);
    block.put(64, 0);
    ASSERT_EQ(block.read(&answer), 1);
    EXPECT_FALSE(answer.entry.present);
}

TEST(AnswerBlock, AnythingOutsideTheBlockIsMalformed)
{
    const struct {
        const char *what;
        size_t offset;
        uint32_t word;  // replaces the word at offset; 0 with offset 0 changes nothing
        size_t size;    // the size reported, 0 for the whole block
    } cases[] = {
        {"shorter than a record", 0, 0, ANSWER_RECORD_SIZE - 1},
        {"list before the block", 64, BASE - 4, 0},
        {"list past the block", 64, BASE + 4096, 0},
        {"list straddling the end", 64, BASE + ANSWER_RECORD_SIZE + 8 + 2 + 12 - 2, 0},
        {"entry past the block", ANSWER_RECORD_SIZE, BASE + 4096, 0},
        {"entry wrapping round", ANSWER_RECORD_SIZE, 0xFFFFFFFF, 0},
        {"text field past the block", 36, BASE + 100000, 0},
        {"entry name before the block", 68, 1, 0},
        // The entry's terminator is the last byte: a smaller size cuts it off.
        {"entry without its end inside", 0, 0, ANSWER_RECORD_SIZE + 8 + 2 + 11},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Block block;
        if (c.offset != 0)
            block.put(c.offset, c.word);
        AnswerBlock answer;
        EXPECT_EQ(block.read(&answer, c.size), 0);
    }
    AnswerBlock answer;
    EXPECT_EQ(read_answer_block(nullptr, 100, BASE, &answer), 0);
}
