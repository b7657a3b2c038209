// The names of the files kept beside queue.lst as a directory lists them,
// and the holder a lock's content names.
#include "store/queue_list_side_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store/queue_list_lock_text.h"

namespace {

struct KindCase {
    const char *entry;
    QueueListSideKind kind;
};

TEST(QueueListSideNames, OnlyNamesOfTrellissFormsAreItsOwn)
{
    const KindCase cases[] = {
        {"queue.lst.1234-0.tmp", QUEUE_LIST_SIDE_TEMPORARY},
        {"QUEUE.LST.7-0.TMP", QUEUE_LIST_SIDE_TEMPORARY},
        {"queue.lst.56-12.tmp.old", QUEUE_LIST_SIDE_BACKUP},
        {"queue.lst.56-12.TMP.OLD", QUEUE_LIST_SIDE_BACKUP},
        {"queue.lst.trellis-lock", QUEUE_LIST_SIDE_LOCK},
        {"Queue.Lst.Trellis-Lock", QUEUE_LIST_SIDE_LOCK},
        {"queue.lst", QUEUE_LIST_SIDE_FOREIGN},
        {"queue.lst.", QUEUE_LIST_SIDE_FOREIGN},
        {"queue.lst.trellis-lock.old", QUEUE_LIST_SIDE_FOREIGN},
        {"queue.lst.trellis-loc", QUEUE_LIST_SIDE_FOREIGN},
        {"queue.lst.backup", QUEUE_LIST_SIDE_FOREIGN},
        {"queue.lst.12a-0.tmp", QUEUE_LIST_SIDE_FOREIGN},
        {"queue.lst.-0.tmp", QUEUE_LIST_SIDE_FOREIGN},
        {"queue.lst.12-.tmp", QUEUE_LIST_SIDE_FOREIGN},
        {"queue.lst.12-0.tmp.bak", QUEUE_LIST_SIDE_FOREIGN},
        {"queue.lst.12-0.tmp.old.old", QUEUE_LIST_SIDE_FOREIGN},
        {"queue.lst.12-0.tmpx", QUEUE_LIST_SIDE_FOREIGN},
        {"queue.lst12-0.tmp", QUEUE_LIST_SIDE_FOREIGN},
        {"other.lst.12-0.tmp", QUEUE_LIST_SIDE_FOREIGN},
        {"queue.ls.12-0.tmp", QUEUE_LIST_SIDE_FOREIGN},
        {"", QUEUE_LIST_SIDE_FOREIGN},
    };
    for (const KindCase &c : cases)
        EXPECT_EQ(queue_list_side_kind(c.entry, "queue.lst"), c.kind) << c.entry;
    EXPECT_EQ(queue_list_side_kind(".1-0.tmp", ""), QUEUE_LIST_SIDE_FOREIGN);
}

TEST(QueueListSideNames, TemporaryNamesAreRecognisedAndLongOnesRefused)
{
    char name[300];
    ASSERT_EQ(queue_list_temporary_name("d:\\p\\queue.lst", 4294967295ul, 99, name, sizeof name),
              1);
    EXPECT_STREQ(name, "d:\\p\\queue.lst.4294967295-99.tmp");
    EXPECT_STREQ(queue_list_base_name(name), "queue.lst.4294967295-99.tmp");
    EXPECT_EQ(queue_list_side_kind(queue_list_base_name(name), "queue.lst"),
              QUEUE_LIST_SIDE_TEMPORARY);
    EXPECT_STREQ(queue_list_base_name("c:queue.lst"), "queue.lst");
    EXPECT_STREQ(queue_list_base_name("/p/q/queue.lst"), "queue.lst");

    // 259 characters in all is the most; the buffer must hold them too.
    std::string path(259 - strlen(QUEUE_LIST_LOCK_SUFFIX), 'p');
    EXPECT_EQ(queue_list_side_name(path.c_str(), QUEUE_LIST_LOCK_SUFFIX, name, sizeof name), 1);
    EXPECT_EQ(strlen(name), 259u);
    EXPECT_EQ(queue_list_side_name(path.c_str(), QUEUE_LIST_LOCK_SUFFIX, name, 259), 0);
    path += "p";
    EXPECT_EQ(queue_list_side_name(path.c_str(), QUEUE_LIST_LOCK_SUFFIX, name, sizeof name), 0);
}

struct HolderCase {
    const char *name;
    std::string content;
    const char *workstation;  // null: names no holder
    unsigned long process;
};

TEST(QueueListLockText, ReadsTheHolderOnlyFromALockOfTrellissForm)
{
    const std::string head = "trellis is saving queue.lst\r\n";
    const HolderCase cases[] = {
        {"as written", head + "workstation=WS07\r\nprocess=4242\r\n", "WS07", 4242},
        {"line feeds, other lines, no last end",
         "trellis is saving queue.lst\nuser=x\nprocess=4294967295\nworkstation=ws-07.plant",
         "ws-07.plant", 4294967295ul},
        {"first of each kept", head + "workstation=A\r\nworkstation=B\r\nprocess=1\r\nprocess=2",
         "A", 1},
        {"63 characters", head + "workstation=" + std::string(63, 'n') + "\r\nprocess=1\r\n",
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", 1},
        {"64 characters", head + "workstation=" + std::string(64, 'n') + "\r\nprocess=1\r\n",
         nullptr, 0},
        {"empty, as an earlier trellis's lock", "", nullptr, 0},
        {"another first line", "trellis is saving queue.lsx\r\nworkstation=A\r\nprocess=1\r\n",
         nullptr, 0},
        {"no process", head + "workstation=A\r\n", nullptr, 0},
        {"no workstation", head + "process=1\r\n", nullptr, 0},
        {"empty name", head + "workstation=\r\nprocess=1\r\n", nullptr, 0},
        {"control character", head + "workstation=A\tB\r\nprocess=1\r\n", nullptr, 0},
        {"NUL in the name", head + "workstation=A" + std::string(1, '\0') + "B\r\nprocess=1\r\n",
         nullptr, 0},
        {"process too large", head + "workstation=A\r\nprocess=4294967296\r\n", nullptr, 0},
        {"process not a number", head + "workstation=A\r\nprocess=12a\r\n", nullptr, 0},
        {"process of 11 digits", head + "workstation=A\r\nprocess=00000000001\r\n", nullptr, 0},
        {"blank before the key", head + " workstation=A\r\nprocess=1\r\n", nullptr, 0},
    };
    for (const HolderCase &c : cases) {
        SCOPED_TRACE(c.name);
        QueueListLockHolder holder = {"stale", 7};
        int named = read_queue_list_lock(c.content.data(), c.content.size(), &holder);
        EXPECT_EQ(named, c.workstation != nullptr ? 1 : 0);
        EXPECT_STREQ(holder.workstation, c.workstation != nullptr ? c.workstation : "");
        EXPECT_EQ(holder.process, c.process);
    }
}

TEST(QueueListLockText, WrittenHolderReadsBackAndTooSmallARoomIsRefused)
{
    QueueListLockHolder holder = {"WS07", 4242};
    char text[QUEUE_LIST_LOCK_TEXT_MOST];
    int length = format_queue_list_lock(holder, text, sizeof text);
    ASSERT_GT(length, 0);
    EXPECT_EQ(std::string(text, static_cast<size_t>(length)),
              "trellis is saving queue.lst\r\nworkstation=WS07\r\nprocess=4242\r\n");
    QueueListLockHolder read = {};
    ASSERT_EQ(read_queue_list_lock(text, static_cast<size_t>(length), &read), 1);
    EXPECT_STREQ(read.workstation, "WS07");
    EXPECT_EQ(read.process, 4242ul);
    EXPECT_EQ(format_queue_list_lock(holder, text, static_cast<size_t>(length)), -1);
    EXPECT_EQ(format_queue_list_lock(holder, text, static_cast<size_t>(length) + 1), length);
}

}  // namespace
