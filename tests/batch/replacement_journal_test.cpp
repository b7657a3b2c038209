// The record of a replacement under way: written whole or not at all, read
// back word for word, removed without touching what else lives under
// trellis's key.
#include "batch/replacement_journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/queue_record.h"
#include "common/text_copy.h"
#include "tests/support/scratch_registry.h"

namespace {

// The journal keeps one subkey for each queue; the tests use this path to damage a record or to
// look for it directly.
const std::string RECORD_KEY = std::string(REPLACEMENTS_KEY) + "\\ZYplot_model";
// The MSI's own value beside the records.
const char TRELLIS_KEY[] = "SOFTWARE\\Quorvantis\\trellis";

// Supplies two contrasting records, one with a new node and full buffers, one with a new
// interpreter entry and a short pipe description, and the comparison that the tests share.
class ReplacementJournal : public ScratchRegistryTest {
protected:
    // A description that fills every buffer to its last character.
    static ReplacementRecord long_record()
    {
        ReplacementRecord record = {};
        copy_text(record.queue, sizeof record.queue, "ZYplot_model");
        // Nineteen characters and the terminator fill the buffer. With a node given, entry stays
        // empty.
        copy_text(record.node, sizeof record.node, std::string(19, 'N').c_str());
        QueueDescription &old = record.old;
        old.kind = QUEUE_KIND_BATCH;
        old.setting = -7;
        old.fixed_setting = 1234;
        old.enabled_state = SWITCH_OFF;
        old.started_state = SWITCH_ON;
        old.has_text_field = true;
        copy_text(old.text_field, sizeof old.text_field,
                  std::string(DESCRIPTION_TEXT_SIZE - 1, 't').c_str());
        // The prefix takes three characters, so 3 + (DESCRIPTION_TEXT_SIZE - 4) leaves one byte
        // for the terminator.
        copy_text(old.entry, sizeof old.entry,
                  ("sh=" + std::string(DESCRIPTION_TEXT_SIZE - 4, 'e')).c_str());
        old.has_entry_name = true;
        copy_text(old.entry_name, sizeof old.entry_name,
                  std::string(DESCRIPTION_TEXT_SIZE - 1, 'n').c_str());
        return record;
    }
    static ReplacementRecord plain_record()
    {
        // Zeroing leaves node empty, and that is what makes entry count: the new queue is a local
        // one.
        ReplacementRecord record = {};
        copy_text(record.queue, sizeof record.queue, "ZYplot_model");
        copy_text(record.entry, sizeof record.entry, "cmd=C:\\windows\\system32\\cmd.exe");
        record.old.kind = QUEUE_KIND_PIPE;
        copy_text(record.old.entry, sizeof record.old.entry, "\\\\ARCH1\\ZYplot_model");
        return record;
    }
    static void expect_same(const ReplacementRecord &read, const ReplacementRecord &written)
    {
        EXPECT_STREQ(read.queue, written.queue);
        EXPECT_STREQ(read.node, written.node);
        // A record names its new queue by node or by entry, so entry is expected back only when
        // node is empty.
        EXPECT_STREQ(read.entry, written.node[0] == '\0' ? written.entry : "");
        const QueueDescription &a = read.old;
        const QueueDescription &b = written.old;
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.setting, b.setting);
        EXPECT_EQ(a.fixed_setting, b.fixed_setting);
        EXPECT_EQ(a.enabled_state, b.enabled_state);
        EXPECT_EQ(a.started_state, b.started_state);
        EXPECT_EQ(a.has_text_field, b.has_text_field);
        EXPECT_STREQ(a.text_field, b.text_field);
        EXPECT_STREQ(a.entry, b.entry);
        EXPECT_EQ(a.has_entry_name, b.has_entry_name);
        EXPECT_STREQ(a.entry_name, b.entry_name);
    }
};

}  // namespace

// The second pass also shows that a queue can be recorded anew once its record is removed.
TEST_F(ReplacementJournal, ARecordReadsBackWordForWordAndGoesWithoutATrace)
{
    // A neighbour value in the parent key, to show that removal stops at the journal's own key.
    set_string(TRELLIS_KEY, "InstallDir", "C:\\Program Files\\ZYN\\trellis\\");
    for (const ReplacementRecord &record : {long_record(), plain_record()}) {
        SCOPED_TRACE(record.node);
        ASSERT_EQ(write_replacement_record(record), 0);
        ReplacementRecord read;
        // Registry key names ignore case, so another spelling finds the record; the queue name
        // must still come back as written.
        ASSERT_EQ(read_replacement_record("zyplot_MODEL", &read, nullptr, 0), RECORD_WHOLE);
        expect_same(read, record);
        // The records above never set old.node; reading derives it from the old entry:
        // \\ARCH1\ZYplot_model gives \\ARCH1, and a batch queue gives an empty text.
        EXPECT_EQ(read.old.node,
                  std::string(record.old.kind == QUEUE_KIND_PIPE ? "\\\\ARCH1" : ""));

        EXPECT_EQ(remove_replacement_record("ZYplot_model"), 0);
        EXPECT_EQ(read_replacement_record("ZYplot_model", &read, nullptr, 0), RECORD_NONE);
        EXPECT_FALSE(key_exists(REPLACEMENTS_KEY)) << "the last record takes its key along";
        EXPECT_EQ(get_string(TRELLIS_KEY, "InstallDir"), "C:\\Program Files\\ZYN\\trellis\\");
        EXPECT_EQ(remove_replacement_record("ZYplot_model"), 0) << "gone already is gone";
    }
}

TEST_F(ReplacementJournal, ASecondRecordOfAQueueIsRefusedAndTheFirstKept)
{
    ASSERT_EQ(write_replacement_record(plain_record()), 0);
    // long_record has another node and another old kind, so even a partial overwrite would show in
    // the comparison below.
    EXPECT_EQ(write_replacement_record(long_record()), ERROR_ALREADY_EXISTS);
    ReplacementRecord read;
    ASSERT_EQ(read_replacement_record("ZYplot_model", &read, nullptr, 0), RECORD_WHOLE);
    expect_same(read, plain_record());
}

// A key of trellis's that the system keeps in memory only (volatile) can
// hold no lasting record: the registry refuses it, and nothing is left.
TEST_F(ReplacementJournal, ARecordThatCannotBeWrittenLeavesNothing)
{
    HKEY key;
    // REG_OPTION_VOLATILE counts only when this call creates the key. A key that existed already
    // would be opened as it is, so the scratch registry must not hold it yet.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, TRELLIS_KEY, 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(write_replacement_record(plain_record()), ERROR_CHILD_MUST_BE_VOLATILE);
    ReplacementRecord read;
    EXPECT_EQ(read_replacement_record("ZYplot_model", &read, nullptr, 0), RECORD_NONE);
    EXPECT_FALSE(key_exists(RECORD_KEY));
    const char *names[4];
    EXPECT_EQ(recorded_replacements(names, 4), 0);
}

TEST_F(ReplacementJournal, NoRecordForANameTheSuiteHasNot)
{
    ReplacementRecord record = plain_record();
    // The backslash would turn the name into a path of two keys. The refusal comes before the
    // journal's own key is created.
    copy_text(record.queue, sizeof record.queue, "..\\Batch Service");
    EXPECT_EQ(write_replacement_record(record), ERROR_INVALID_NAME);
    EXPECT_FALSE(key_exists(REPLACEMENTS_KEY));
}

// What a record holds when its writing was cut short, or when a hand
// changed it: never taken for a whole one.
TEST_F(ReplacementJournal, APartOfARecordIsNeverTakenForAWholeOne)
{
    // Each case damages a freshly written record. Without Complete the answer is RECORD_PARTIAL;
    // with Complete present but another value missing or too long it is RECORD_UNREADABLE, with a
    // reason that names the value.
    struct Case {
        const char *name;
        const char *value;  // removed, or given a wrong form
        bool too_long;
        RecordFound found;
        std::string why;
    } cases[] = {
        {"cut short before its last value", "Complete", false, RECORD_PARTIAL, ""},
        {"the old entry missing", "Old Entry", false, RECORD_UNREADABLE,
         "its value \"Old Entry\" is missing"},
        {"the old kind missing", "Old Kind", false, RECORD_UNREADABLE,
         "its value \"Old Kind\" is missing or not a number"},
        {"the old entry too long", "Old Entry", true, RECORD_UNREADABLE,
         "its value \"Old Entry\" is not a text of at most 1023 characters"},
        {"the new node too long", "New Node", true, RECORD_UNREADABLE,
         "its value \"New Node\" is not a text of at most 19 characters"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(write_replacement_record(plain_record()), 0);
        if (c.too_long) {
            // One character more than a description text may have: 1024 against the 1023 in the
            // message, and far above the node's 19.
            set_string(RECORD_KEY, c.value, std::string(DESCRIPTION_TEXT_SIZE, 'x'));
        } else {
            HKEY key;
            ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, RECORD_KEY.c_str(), 0, KEY_SET_VALUE, &key),
                      ERROR_SUCCESS);
            RegDeleteValueA(key, c.value);
            RegCloseKey(key);
        }
        ReplacementRecord read;
        char why[RECORD_WHY_SIZE] = "untouched";
        EXPECT_EQ(read_replacement_record("ZYplot_model", &read, why, sizeof why), c.found);
        if (c.found == RECORD_UNREADABLE) {
            EXPECT_EQ(std::string(why), c.why);
        }
        const char *names[4];
        EXPECT_EQ(recorded_replacements(names, 4), 1) << "listed, whole or not";
        // The next case writes the same queue again, and a second record of a queue is refused.
        EXPECT_EQ(remove_replacement_record("ZYplot_model"), 0);
    }
}

TEST_F(ReplacementJournal, TheRecordedQueuesAreThoseOfTheSuiteAsItSpellsThem)
{
    ReplacementRecord record = plain_record();
    copy_text(record.queue, sizeof record.queue, "zyarchival");
    ASSERT_EQ(write_replacement_record(record), 0);
    copy_text(record.queue, sizeof record.queue, "ZYreport");
    ASSERT_EQ(write_replacement_record(record), 0);
    // With these two there are four keys, but only two have names the suite knows. The others must
    // be skipped, and zyarchival must be listed as ZYarchival.
    create_key(std::string(REPLACEMENTS_KEY) + "\\not a queue");
    create_key(std::string(REPLACEMENTS_KEY) + "\\" + std::string(40, 'q'));

    const char *names[4] = {};
    ASSERT_EQ(recorded_replacements(names, 4), 2);
    EXPECT_EQ(std::vector<std::string>(names, names + 2),
              (std::vector<std::string>{"ZYarchival", "ZYreport"}));
    EXPECT_EQ(recorded_replacements(names, 1), 1) << "never more than asked";

    // The suite's spelling reaches the key written as zyarchival. The journal's own key stays as
    // long as one record is left in it.
    EXPECT_EQ(remove_replacement_record("ZYarchival"), 0);
    EXPECT_TRUE(key_exists(std::string(REPLACEMENTS_KEY) + "\\ZYreport")) << "the other stays";
}
