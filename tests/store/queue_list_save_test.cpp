/*
 * Checks that saving queue.lst either puts the whole new configuration in place or leaves the file
 * as it was, and that the save leaves no temporary file or lock of its own behind. The usual
 * pattern is to write a file, take a Look at it, alter its surroundings, call save_queue_list_file
 * with that snapshot, and compare the bytes, the directory's names and the failure text. The Look
 * must come before the alteration, or the save has no difference to notice. Writing, moving,
 * sleeping and asking can be replaced through system_calls; the replacements record into globals,
 * which the fixture or the test itself clears.
 */
#include "store/queue_list_save.h"

#include <windows.h>

#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/system_calls.h"
#include "store/config_state.h"
#include "store/queue_list_side_files.h"
#include "tests/store/queue_list_example.h"
#include "tests/support/last_error.h"
#include "tests/support/scripted_user.h"
#include "tests/support/system_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wine_only.h"

namespace {

// An array, not a pointer: a test below compares the sizeof of this text with another to prove
// that their lengths are equal.
const char OLD_CONTENT[] = "[ZY_Clash Queues]\r\nnode=oldserver\r\n";

// Writes half of the content, then fails as a full disk does.
size_t write_half_then_fail(const void *data, size_t size, size_t count, FILE *file)
{
    fwrite(data, size, count / 2, file);
    // Flushed so that half the bytes really reach the temporary file. The error values are set
    // after it, since the flush may change them, and the failure text is expected to quote the one
    // for a full disk.
    fflush(file);
    errno = ENOSPC;
    _doserrno = ERROR_DISK_FULL;
    return count / 2;
}

const char TOO_LONG[] =
    "Creating a new file in its directory: The path is too long: the names of "
    "the files trellis writes beside it would be longer than the 259 "
    "characters Windows allows.";
// A day and an hour ago, in the units of file times.
const unsigned long long DAY_AND_AN_HOUR = 25ull * 60 * 60 * 10000000;

// What a read of path finds now, as the reader would keep it; its block is
// given back when the look ends.
struct Look {
    explicit Look(const std::string &path)
    {
        take_queue_list_snapshot(path.c_str(), &seen, nullptr);
    }
    ~Look()
    {
        release_queue_list_snapshot(&seen);
    }
    // A copy would refer to the same block, and both destructors would release it.
    Look(const Look &) = delete;
    Look &operator=(const Look &) = delete;
    QueueListSnapshot seen = {};
};

// The pauses the save asked for, instead of sleeping.
std::vector<DWORD> pauses;
// Returns at once, so a test of a long wait takes no time, and the number and length of the pauses
// can be compared afterwards.
void WINAPI record_pause(DWORD milliseconds)
{
    pauses.push_back(milliseconds);
}

// Another workstation saving the file while the question is open: at each
// question the next of these contents is written, then the next answer given.
std::string question_path;
std::vector<std::string> saved_during_question;
std::vector<int> answers;
std::vector<std::string> questions;
int WINAPI answer_after_another_save(HWND, LPCSTR text, LPCSTR, UINT)
{
    // The count of questions so far is the index of this one, so it is read before push_back.
    // Content k is written before answer k is given, so the file changes while the question is
    // open.
    size_t k = questions.size();
    questions.push_back(text);
    if (k < saved_during_question.size()) {
        FILE *f = fopen(question_path.c_str(), "wb");
        fputs(saved_during_question[k].c_str(), f);
        fclose(f);
    }
    // When the answers run out the reply is No, so a question too many ends in a refusal instead
    // of a replaced file, and it also shows in the count of questions.
    return k < answers.size() ? answers[k] : IDNO;
}

// Moves only the last-write time back. The age is in file-time units of 100 nanoseconds: 61
// seconds is 610000000. The two 32-bit halves are joined for the subtraction and split again by
// the casts. A failing ASSERT here ends only this function, so a caller that must not go on checks
// HasFatalFailure.
void set_age(const std::string &path, unsigned long long age)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    unsigned long long value =
        ((static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime) - age;
    FILETIME then = {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &then));
    CloseHandle(h);
}

// The file's DACL in the system's text form; empty when it cannot be read.
std::string dacl_text(const std::string &path)
{
    unsigned char security[8192];
    DWORD needed = 0;
    if (!GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, security, sizeof security,
                          &needed))
        return "";
    char *text = nullptr;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorA(
            security, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
        return "";
    std::string result = text;
    LocalFree(text);
    return result;
}

bool set_dacl(const std::string &path, const char *sddl)
{
    PSECURITY_DESCRIPTOR security = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &security,
                                                              nullptr))
        return false;
    BOOL ok = SetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, security);
    LocalFree(security);
    return ok != 0;
}

class QueueListSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved bytes are compared with the example file, so the configuration it describes has to
        // be in place before each save.
        store_example_nodes();
    }
    void TearDown() override
    {
        // The hooks and the vectors are global: a scripted answer or a recorded pause left over
        // would be counted in the next test.
        restore_system_calls();
        pauses.clear();
        saved_during_question.clear();
        answers.clear();
        questions.clear();
    }

    TempDir dir;
    char failure[QUEUE_LIST_FAILURE_SIZE] = "";
};

}  // namespace

TEST_F(QueueListSave, ReplacesTheOldFileWithExactlyTheNewContent)
{
    std::string path = dir.write_file("queue.lst", OLD_CONTENT);
    Look look(path);
    ASSERT_EQ(save_queue_list_file(path.c_str(), &look.seen, failure, sizeof failure), 1)
        << failure;
    EXPECT_EQ(read_file_bytes(path), read_file_bytes(example_queue_list_path()));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"queue.lst"});
}

TEST_F(QueueListSave, CreatesTheFileWhenThereIsNone)
{
    std::string path = dir.path() + "queue.lst";
    Look look(path);
    ASSERT_EQ(save_queue_list_file(path.c_str(), &look.seen, failure, sizeof failure), 1)
        << failure;
    EXPECT_EQ(read_file_bytes(path), read_file_bytes(example_queue_list_path()));
}

TEST_F(QueueListSave, WriteFailingPartWayLeavesTheOldFileAndNoTemporary)
{
    std::string path = dir.write_file("queue.lst", OLD_CONTENT);
    Look look(path);
    // The failure comes while the new file is being written, before the old one is touched; the
    // old bytes must survive and the half-written file must be removed.
    system_calls.queue_list_write_step = write_half_then_fail;
    poison_last_error();
    EXPECT_EQ(save_queue_list_file(path.c_str(), &look.seen, failure, sizeof failure), 0);
    EXPECT_EQ(read_file_bytes(path), OLD_CONTENT);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"queue.lst"});
    std::string text = failure;
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find("Writing the new file: "), std::string::npos) << text;
    EXPECT_NE(text.find(system_text(ERROR_DISK_FULL)), std::string::npos) << text;
}

TEST_F(QueueListSave, OldFileHeldOpenByAnotherProgramIsNotReplaced)
{
    std::string path = dir.write_file("queue.lst", OLD_CONTENT);
    Look look(path);
    // Sharing only reading lets the save look at the file and find it unchanged, but not replace
    // it, which needs the right to delete. The failure therefore comes at the step "Replacing the
    // file".
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(save_queue_list_file(path.c_str(), &look.seen, failure, sizeof failure), 0);
    CloseHandle(held);
    EXPECT_EQ(read_file_bytes(path), OLD_CONTENT);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"queue.lst"});
    EXPECT_NE(std::string(failure).find("Replacing the file: "), std::string::npos) << failure;
}

TEST_F(QueueListSave, DirectoryThatCannotBeWrittenIsReported)
{
    // A project directory that is missing, and one the system refuses to
    // create files in.
    const std::string paths[] = {dir.path() + "missing\\queue.lst", "Z:\\proc\\queue.lst"};
    // Under Wine, Z: is the root of the Unix file system, so the second path lies in /proc, where
    // no file can be created.
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        // Emptied so that the text for the first path cannot pass for the second's.
        failure[0] = '\0';
        Look look(path);
        EXPECT_EQ(save_queue_list_file(path.c_str(), &look.seen, failure, sizeof failure), 0);
        EXPECT_EQ(read_file_bytes(path), "<missing>");
        std::string text = failure;
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find("Creating a new file in its directory: "), std::string::npos) << text;
    }
    EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST_F(QueueListSave, ChangeThatKeepsTheSizeIsAskedAbout)
{
    const char renamed[] = "[ZY_Clash Queues]\r\nnode=newserver\r\n";
    // The names oldserver and newserver both have nine letters: a save that compared sizes alone
    // would miss the change and overwrite it.
    static_assert(sizeof renamed == sizeof OLD_CONTENT, "a node name of the same length");
    std::string path = dir.write_file("queue.lst", OLD_CONTENT);
    Look look(path);
    dir.write_file("queue.lst", renamed);
    system_calls.message_box = answer_after_another_save;
    answers = {IDNO};
    EXPECT_EQ(save_queue_list_file(path.c_str(), &look.seen, failure, sizeof failure), 0);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("This file was changed since trellis read it"), std::string::npos)
        << questions[0];
    EXPECT_EQ(read_file_bytes(path), renamed);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"queue.lst"});
}

// Another workstation saves the file while the question about an earlier
// change is open: the save looks again and asks again.
struct QuestionCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char *name;
    bool removed_before;  // the first change removes the file instead
    std::vector<int> answers;
    bool holds_new;  // else what the other workstation saved during the question
};

class SaveDuringQuestion : public QueueListSave,
                           public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(SaveDuringQuestion, IsAskedAboutAgainAndNeverReplacedUnasked)
{
    const QuestionCase &c = GetParam();
    const char during[] = "[ZY_Draw Queues]\r\nnode=duringquestion\r\n";
    std::string path = dir.write_file("queue.lst", OLD_CONTENT);
    Look look(path);
    if (c.removed_before)
        DeleteFileA(path.c_str());
    else
        dir.write_file("queue.lst", "[ZY_Clash Queues]\r\nnode=other\r\n");
    // In changed_yes_then_no the look saw oldserver and the file now says other, so the first
    // question comes. While it is open, duringquestion is written. The Yes covered only the
    // earlier change, so the save finds a new difference and asks again, and No leaves
    // duringquestion in the file.
    question_path = path;
    saved_during_question = {during};
    answers = c.answers;
    system_calls.message_box = answer_after_another_save;
    int saved = save_queue_list_file(path.c_str(), &look.seen, failure, sizeof failure);
    EXPECT_EQ(saved, c.holds_new ? 1 : 0) << failure;
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_NE(questions[0].find(c.removed_before ? "This file was removed since trellis read it"
                                                 : "This file was changed since trellis read it"),
              std::string::npos)
        << questions[0];
    EXPECT_NE(questions[1].find("Another program or workstation saved this file while trellis "
                                "was asking you about it."),
              std::string::npos)
        << questions[1];
    EXPECT_NE(questions[1].find("Replace it with this configuration?"), std::string::npos);
    EXPECT_EQ(read_file_bytes(path),
              c.holds_new ? read_file_bytes(example_queue_list_path()) : std::string(during));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"queue.lst"});
}

// In the removed case the write during the question brings the file back, so the Yes was given for
// a file that was absent and must not cover the one that is there now.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDuringQuestion,
    ::testing::Values(QuestionCase{"changed_yes_then_no", false, {IDYES, IDNO}, false},
                      QuestionCase{"changed_yes_then_yes", false, {IDYES, IDYES}, true},
                      QuestionCase{"removed_yes_then_no", true, {IDYES, IDNO}, false}),
    [](const ::testing::TestParamInfo<QuestionCase> &info) {
        return std::string(info.param.name);
    });

// A lock of another save in the way of this one. Held: by a save of this
// process, which shares it for reading, as every trellis does. Left: by a
// workstation that went down, or one whose share modes this one does not
// see (as between two Wine prefixes): nobody holds it open here, and its
// age is what tells.
struct LockInTheWayCase {
    const char *name;
    // The test itself takes a held lock, so content and age do not apply. Its taken_by is left
    // empty in the table and made from this computer's name and process number when the test runs.
    bool held;
    const char *content;             // of a left lock
    unsigned long long age_seconds;  // since a left lock's last write
    const char *taken_by;            // empty: taken over, and the save goes through
};

class LockInTheWay : public QueueListSave,
                     public ::testing::WithParamInterface<LockInTheWayCase> {};

TEST_P(LockInTheWay, YoungOrHeldIsWaitedForAndNamedOlderThanAMinuteIsTakenOver)
{
    const LockInTheWayCase &c = GetParam();
    std::string path = dir.write_file("queue.lst", OLD_CONTENT);
    std::string lock_name = path + QUEUE_LIST_LOCK_SUFFIX;
    QueueListLock held = {};
    if (c.held) {
        // Takes the lock through the same function, in this very process: the save that follows
        // must be kept out by it as by another workstation's.
        take_queue_list_lock(path.c_str(), &held);
        ASSERT_EQ(held.state, QUEUE_LIST_LOCK_TAKEN);
    } else {
        // The age is set after the writing, which would itself make the lock young again.
        set_age(dir.write_file("queue.lst.trellis-lock", c.content), c.age_seconds * 10000000ull);
    }
    Look look(path);
    system_calls.sleep = record_pause;
    poison_last_error();
    int saved = save_queue_list_file(path.c_str(), &look.seen, failure, sizeof failure);
    std::string taken_by = c.taken_by;
    if (c.held) {
        char computer[MAX_COMPUTERNAME_LENGTH + 1];
        DWORD size = sizeof computer;
        ASSERT_TRUE(GetComputerNameA(computer, &size));
        taken_by =
            std::string(computer) + " (process " + std::to_string(GetCurrentProcessId()) + ")";
    }
    // Taken over: the save goes through without a single pause, and the old lock is gone from the
    // directory afterwards.
    if (taken_by.empty()) {
        EXPECT_EQ(saved, 1) << failure;
        EXPECT_TRUE(pauses.empty());
        EXPECT_EQ(read_file_bytes(path), read_file_bytes(example_queue_list_path()));
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"queue.lst"});
        return;
    }
    EXPECT_EQ(saved, 0);
    // Pauses lie between tries, so there is one fewer of them: 3 tries would have 2 pauses. All
    // have the same length.
    EXPECT_EQ(pauses, std::vector<DWORD>(QUEUE_LIST_LOCK_TRIES - 1, QUEUE_LIST_LOCK_PAUSE_MS));
    EXPECT_NE(std::string(failure).find(
                  "\nWaiting for another save to end: Another workstation (or another trellis on "
                  "this one) is saving this file now: its lock beside the file, "
                  "queue.lst.trellis-lock, was taken by " +
                  taken_by +
                  ". A lock that a workstation left when it stopped while saving is taken over "
                  "a minute after its last change.\ntrellis wrote nothing to the file."),
              std::string::npos)
        << failure;
    EXPECT_EQ(read_file_bytes(path), OLD_CONTENT);
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{"queue.lst", "queue.lst.trellis-lock"}));
    if (c.held) {
        // Released only after the names were checked, because giving the lock back deletes its
        // file.
        release_queue_list_lock(&held);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"queue.lst"});
    } else {
        EXPECT_EQ(read_file_bytes(lock_name), c.content) << "the lock is another save's";
    }
}

// The failure text makes "WS07 (process 4242)" from the second and third lines; an empty lock
// gives "a workstation it does not name".
const char NAMED_LOCK[] = "trellis is saving queue.lst\r\nworkstation=WS07\r\nprocess=4242\r\n";

// The ages of 59 and 61 seconds lie on either side of the one-minute limit. The recorded pauses
// return at once, so the 59-second lock does not pass a minute while the save waits for it; with
// real sleeping it could, and would then be taken over.
INSTANTIATE_TEST_SUITE_P(
    Cases, LockInTheWay,
    ::testing::Values(
        LockInTheWayCase{"held_by_a_save", true, "", 0, ""},
        LockInTheWayCase{"left_59_seconds_ago", false, NAMED_LOCK, 59, "WS07 (process 4242)"},
        // As the lock of an earlier trellis, or one just made.
        LockInTheWayCase{"left_naming_no_one", false, "", 5, "a workstation it does not name"},
        LockInTheWayCase{"left_61_seconds_ago", false, NAMED_LOCK, 61, ""},
        LockInTheWayCase{"left_a_day_ago_naming_no_one", false, "", 86400, ""}),
    [](const ::testing::TestParamInfo<LockInTheWayCase> &info) {
        return std::string(info.param.name);
    });

// What else may stand under the lock's name, each with its own reason.
struct NotALockCase {
    const char *name;
    // The second argument receives a handle that must stay open during the save; makers that need
    // none leave it at INVALID_HANDLE_VALUE.
    void (*make)(const std::string &lock_name, HANDLE *held);
    // Whether the save tries again, with pauses, before it gives up. A held file may be closed by
    // its holder, whereas a directory or a read-only file is reported at once.
    bool waited;
    const char *reason;
};

void make_directory(const std::string &lock_name, HANDLE *)
{
    ASSERT_TRUE(CreateDirectoryA(lock_name.c_str(), nullptr));
}

void make_read_only_file(const std::string &lock_name, HANDLE *)
{
    FILE *f = fopen(lock_name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("someone's", f);
    fclose(f);
    // Old enough to be taken over, were it a lock.
    set_age(lock_name, DAY_AND_AN_HOUR);
    // Set after the text is written, as a read-only file cannot be opened for writing.
    ASSERT_TRUE(SetFileAttributesA(lock_name.c_str(), FILE_ATTRIBUTE_READONLY));
}

// Held by a program that shares nothing, as no trellis does.
void make_held_file(const std::string &lock_name, HANDLE *held)
{
    *held = CreateFileA(lock_name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(*held, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(*held, "someone's", 9, &written, nullptr);
}

class NotALock : public QueueListSave, public ::testing::WithParamInterface<NotALockCase> {};

TEST_P(NotALock, UnderTheLocksNameIsReportedForWhatItIsAndKept)
{
    const NotALockCase &c = GetParam();
    std::string path = dir.write_file("queue.lst", OLD_CONTENT);
    std::string lock_name = path + QUEUE_LIST_LOCK_SUFFIX;
    HANDLE held = INVALID_HANDLE_VALUE;
    c.make(lock_name, &held);
    // An ASSERT that fails inside make returns from make only; without this check the save would
    // run with the wrong thing, or nothing, under the lock's name.
    if (HasFatalFailure())
        return;
    Look look(path);
    system_calls.sleep = record_pause;
    poison_last_error();
    EXPECT_EQ(save_queue_list_file(path.c_str(), &look.seen, failure, sizeof failure), 0);
    // Closed before the file is read back below: its share mode of 0 would refuse that read.
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
    EXPECT_EQ(pauses.size(), c.waited ? QUEUE_LIST_LOCK_TRIES - 1u : 0u);
    EXPECT_NE(std::string(failure).find(std::string("\nTaking the lock beside it: ") + c.reason +
                                        "\nThe file was left unchanged."),
              std::string::npos)
        << failure;
    EXPECT_EQ(read_file_bytes(path), OLD_CONTENT);
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{"queue.lst", "queue.lst.trellis-lock"}));
    // What is left is handled by kind: the empty directory is removed, while a file is compared to
    // show that it was not overwritten and then loses its read-only attribute, which would stand
    // in the way of deleting it.
    DWORD attributes = GetFileAttributesA(lock_name.c_str());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryA(lock_name.c_str());
    } else {
        EXPECT_EQ(read_file_bytes(lock_name), "someone's");
        SetFileAttributesA(lock_name.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotALock,
    ::testing::Values(
        NotALockCase{"directory", make_directory, false,
                     "There is a directory named queue.lst.trellis-lock beside it, the name of "
                     "the lock that trellis takes while saving. Remove or rename that "
                     "directory."},
        NotALockCase{"read_only_file", make_read_only_file, false,
                     "There is a read-only file named queue.lst.trellis-lock beside it, the name "
                     "of the lock that trellis takes while saving; trellis never makes its lock "
                     "read-only. Remove that file."},
        NotALockCase{"file_held_open", make_held_file, true,
                     "The file queue.lst.trellis-lock beside it, where trellis keeps its lock "
                     "while saving, is held open by a program that is not a trellis saving this "
                     "file. Close that program, or remove the file once it is closed."}),
    [](const ::testing::TestParamInfo<NotALockCase> &info) {
        return std::string(info.param.name);
    });

// The content of a file that its holder is to delete when it closes it,
// which only an open that shares deleting may read.
std::string read_shared(const std::string &path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "<cannot be opened>";
    char block[512];
    DWORD count = 0;
    BOOL ok = ReadFile(h, block, sizeof block, &count, nullptr);
    CloseHandle(h);
    return ok ? std::string(block, count) : "<cannot be read>";
}

// While the save waits for a reader to let go of queue.lst, its lock names
// it and is kept young: written again at every look.
std::string watched_lock;
// Entry k here, in lock_ages and in pauses belongs to the same pause, as the three grow together.
std::vector<std::string> lock_contents;
std::vector<unsigned long long> lock_ages;
void WINAPI look_at_the_lock(DWORD milliseconds)
{
    pauses.push_back(milliseconds);
    lock_contents.push_back(read_shared(watched_lock));
    WIN32_FILE_ATTRIBUTE_DATA data;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // The largest value stays when the attributes cannot be read, so a missing lock counts as too
    // old and fails the test.
    unsigned long long age = ~0ull;
    if (GetFileAttributesExA(watched_lock.c_str(), GetFileExInfoStandard, &data))
        age = ((static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime) -
              ((static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
               data.ftLastWriteTime.dwLowDateTime);
    lock_ages.push_back(age);
    // As if this save had stalled for a day: the next look must renew it.
    HANDLE h = CreateFileA(watched_lock.c_str(), FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        unsigned long long value =
            ((static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime) -
            DAY_AND_AN_HOUR;
        FILETIME then = {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
        // The write time goes back only after the age was recorded. A save that did not renew its
        // lock would show 25 hours, 900000000000 units, at the next pause, far beyond the ten
        // seconds, 100000000 units, allowed.
        SetFileTime(h, nullptr, nullptr, &then);
        CloseHandle(h);
    }
}

TEST_F(QueueListSave, LockNamesItsHolderAndIsRenewedAtEveryLook)
{
    std::string path = dir.write_file("queue.lst", OLD_CONTENT);
    watched_lock = path + QUEUE_LIST_LOCK_SUFFIX;
    // The fixture clears pauses but not these two, so they are emptied here; otherwise the indexes
    // would not match.
    lock_contents.clear();
    lock_ages.clear();
    Look look(path);
    // This reader does not share deleting, so the file cannot be replaced while it is open, and
    // the save goes into its pauses.
    HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    system_calls.sleep = look_at_the_lock;
    EXPECT_EQ(save_queue_list_file(path.c_str(), &look.seen, failure, sizeof failure), 0);
    CloseHandle(reader);
    // Without a pause the loop below would check nothing and the test would pass.
    ASSERT_FALSE(pauses.empty());
    char computer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = sizeof computer;
    ASSERT_TRUE(GetComputerNameA(computer, &size));
    std::string content = std::string("trellis is saving queue.lst\r\nworkstation=") + computer +
                          "\r\nprocess=" + std::to_string(GetCurrentProcessId()) + "\r\n";
    const unsigned long long TEN_SECONDS = 10ull * 10000000;
    for (size_t k = 0; k < pauses.size(); k++) {
        SCOPED_TRACE("pause " + std::to_string(k));
        EXPECT_EQ(lock_contents[k], content);
        EXPECT_LT(lock_ages[k], TEN_SECONDS);
    }
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"queue.lst"});
}

// Another program creates queue.lst where the last look found none, in the
// moment before the move: the move must not replace it, and the save asks.
std::string appearing_content;
int appear_then_move_calls = 0;
BOOL WINAPI appear_then_move(LPCSTR from, LPCSTR to, DWORD flags)
{
    // Only the first move finds a new file in its way; a later call, after a Yes, is passed on as
    // it is.
    if (appear_then_move_calls++ == 0) {
        FILE *f = fopen(to, "wb");
        fputs(appearing_content.c_str(), f);
        fclose(f);
    }
    // The flags are handed on unchanged. If they allowed replacing, the first move would destroy
    // the file that has just appeared, and no question would be asked.
    return MoveFileExA(from, to, flags);
}

TEST_F(QueueListSave, FileCreatedRightBeforeTheMoveIsNotReplacedButAskedAbout)
{
    appearing_content = "[ZY_Draw Queues]\r\nnode=appeared\r\n";
    // Both answers run in one test, so each pass deletes the file, looks again and resets the call
    // counter and the questions. The deletion must come before the Look, whose snapshot has to say
    // that no file is there.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        std::string path = dir.path() + "queue.lst";
        DeleteFileA(path.c_str());
        Look look(path);
        ASSERT_EQ(look.seen.found, QUEUE_LIST_ABSENT);
        appear_then_move_calls = 0;
        questions.clear();
        answers = {answer};
        saved_during_question.clear();
        system_calls.message_box = answer_after_another_save;
        system_calls.queue_list_move_step = appear_then_move;
        int saved = save_queue_list_file(path.c_str(), &look.seen, failure, sizeof failure);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].find("There was no such file when trellis started: another "
                                    "program or workstation has created it since."),
                  std::string::npos)
            << questions[0];
        if (answer == IDNO) {
            EXPECT_EQ(saved, 0);
            EXPECT_EQ(read_file_bytes(path), appearing_content);
        } else {
            EXPECT_EQ(saved, 1) << failure;
            EXPECT_EQ(read_file_bytes(path), read_file_bytes(example_queue_list_path()));
        }
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"queue.lst"});
    }
}

TEST_F(QueueListSave, StaleTemporariesAreRemovedYoungAndForeignFilesKept)
{
    std::string path = dir.write_file("queue.lst", OLD_CONTENT);
    // These follow the pattern of trellis's own names: queue.lst, a dot, digits, a hyphen, digits,
    // .tmp and perhaps .old, in upper or lower case.
    const char *stale[] = {"queue.lst.1234-0.tmp", "queue.lst.56-12.tmp.old", "QUEUE.LST.7-0.TMP"};
    // Apart from the first, which is kept for its age, each name breaks the pattern: a letter in
    // the number, no first number, something other than .old after .tmp, another file's name, a
    // missing dot, or no numbers at all.
    const char *kept[] = {"queue.lst.1234-1.tmp",  // young: another save may be writing it
                          "queue.lst.backup",      // not of trellis's naming
                          "queue.lst.12a-0.tmp",  "queue.lst.-0.tmp",   "queue.lst.12-0.tmp.bak",
                          "queue.lst.12-0.tmpx",  "other.lst.12-0.tmp", "queue.lst12-0.tmp"};
    for (const char *name : stale)
        set_age(dir.write_file(name, "partial"), DAY_AND_AN_HOUR);
    for (const char *name : kept) {
        std::string made = dir.write_file(name, "someone's");
        if (strcmp(name, "queue.lst.1234-1.tmp") != 0)
            set_age(made, DAY_AND_AN_HOUR);
    }
    if (HasFatalFailure())
        return;
    Look look(path);
    ASSERT_EQ(save_queue_list_file(path.c_str(), &look.seen, failure, sizeof failure), 1)
        << failure;
    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    expected.push_back("queue.lst");
    std::vector<std::string> left = names_in(dir.path());
    std::sort(expected.begin(), expected.end());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, expected);
    for (const char *name : kept)
        EXPECT_EQ(read_file_bytes(dir.path() + name), "someone's") << name;
}

TEST_F(QueueListSave, LongPathsAreSavedOrRefusedWithTheTrueReason)
{
    char pid[16];
    snprintf(pid, sizeof pid, "%lu", static_cast<unsigned long>(GetCurrentProcessId()));
    // The limit depends on the digits in the process number. For 1234 the temporary suffix has 1 +
    // 4 + 6 = 11 characters and .trellis-lock has 13, so 13 counts: a path of 246 is saved, as 246
    // + 13 = 259, and one of 247 is refused.
    size_t temp_suffix = strlen(".") + strlen(pid) + strlen("-0.tmp");
    size_t longest_suffix = std::max(temp_suffix, strlen(QUEUE_LIST_LOCK_SUFFIX));
    for (size_t length = 240; length <= 259; length++) {
        SCOPED_TRACE("path of " + std::to_string(length) + " characters");
        // A directory of its own whose queue.lst has the length.
        std::string base = dir.path() + std::to_string(length) + "\\";
        // With a base of 40 characters and a length of 240 this gives 240 - 40 - 10 = 190 letters;
        // base, letters and \queue.lst make 240 again. The temporary directory's own path has to
        // be short enough for the unsigned subtraction not to wrap.
        size_t name_length = length - base.size() - strlen("\\queue.lst");
        std::string directory = base + std::string(name_length, 'd');
        ASSERT_TRUE(CreateDirectoryA(base.c_str(), nullptr));
        // Windows limits the path of a new directory to a little less than that of a file, so the
        // longest lengths may get no directory. The same reason for the refusal is expected then.
        bool made = CreateDirectoryA(directory.c_str(), nullptr) != 0;
        std::string path = directory + "\\queue.lst";
        ASSERT_EQ(path.size(), length);
        if (made)
            dir.write_file(path.substr(dir.path().size()), OLD_CONTENT);
        Look look(path);
        failure[0] = '\0';
        int saved = save_queue_list_file(path.c_str(), &look.seen, failure, sizeof failure);
        if (length + longest_suffix <= 259) {
            ASSERT_TRUE(made);
            EXPECT_EQ(saved, 1) << failure;
            EXPECT_EQ(read_file_bytes(path), read_file_bytes(example_queue_list_path()));
        } else {
            EXPECT_EQ(saved, 0);
            EXPECT_NE(std::string(failure).find(TOO_LONG), std::string::npos) << failure;
            EXPECT_EQ(read_file_bytes(path), made ? OLD_CONTENT : "<missing>");
        }
        if (made) {
            EXPECT_EQ(names_in(directory + "\\"), std::vector<std::string>{"queue.lst"});
        }
    }
}

TEST_F(QueueListSave, AttributesAndPermissionsOfTheOldFileAreKept)
{
    std::string path = dir.write_file("queue.lst", OLD_CONTENT);
    const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes));
    // Wine keeps a file's permissions as its Unix mode bits and gives a new
    // file read access for everyone: a DACL without that entry is one it
    // keeps, and one a new file does not get by itself. Windows gives a new
    // file the entries its directory passes on, and none for everyone.
    std::string given = dacl_text(path);
    size_t everyone = given.find(";;;WD)");
    ASSERT_TRUE(wine_only(everyone != std::string::npos)) << given;
    // The entry runs from the last opening parenthesis before the match to the closing one that
    // ends it. From D:(A;;FA;;;BA)(A;;FR;;;WD) the cut leaves D:(A;;FA;;;BA).
    size_t entry = given.rfind('(', everyone);
    std::string narrowed = given.substr(0, entry) + given.substr(everyone + strlen(";;;WD)"));
    ASSERT_TRUE(set_dacl(path, narrowed.c_str()));
    // Checked before the save: if the system altered the list while setting it, the comparison at
    // the end would blame the save.
    ASSERT_EQ(dacl_text(path), narrowed) << "the system keeps the permissions as they were set";
    Look look(path);
    ASSERT_EQ(save_queue_list_file(path.c_str(), &look.seen, failure, sizeof failure), 1)
        << failure;
    EXPECT_EQ(read_file_bytes(path), read_file_bytes(example_queue_list_path()));
    // The read-only bit is in the mask too, so it would show if the new file had gained it.
    EXPECT_EQ(GetFileAttributesA(path.c_str()) & (attributes | FILE_ATTRIBUTE_READONLY),
              attributes);
    EXPECT_EQ(dacl_text(path), narrowed);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(QueueListLook, KeepsEveryByteUpToTheMostAndCallsALargerFileUnreadable)
{
    TempDir dir;
    // Exactly the most that is kept. The first and last bytes differ from the filler, so a copy
    // that is shifted or lacks an end does not pass memcmp.
    std::string bytes(static_cast<size_t>(QUEUE_LIST_KEPT_MAX), 'x');
    bytes[0] = '[';
    bytes.back() = '\n';
    std::string path = dir.write_file("queue.lst", bytes);
    Look most(path);
    ASSERT_EQ(most.seen.found, QUEUE_LIST_READ) << most.seen.reason;
    ASSERT_EQ(most.seen.size, bytes.size());
    EXPECT_EQ(memcmp(most.seen.bytes, bytes.data(), bytes.size()), 0);

    // One byte over the limit. The first snapshot has its own copy of the bytes, so the file can
    // be overwritten while that snapshot is still needed.
    dir.write_file("queue.lst", bytes + "y");
    Look larger(path);
    EXPECT_EQ(larger.seen.found, QUEUE_LIST_UNREADABLE);
    EXPECT_STREQ(larger.seen.reason,
                 "It is larger than 32 MiB, the most trellis keeps of this file.");
    // A file that was read and one that could not be must count as different, or an oversized file
    // would pass for an unchanged one.
    EXPECT_FALSE(same_queue_list_found(most.seen, larger.seen));
}

TEST(QueueListFailureReport, BoxForTheUserOrStandardOutputInABatchJob)
{
    scripted_user_install();
    // The second argument picks the channel: 0 shows a box, 1 writes to standard output and adds
    // no box.
    tell_queue_list_failure("The configuration could not be saved to X.", 0);
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    const ShownBox &box = scripted_user_boxes()[0];
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.caption, "ZYN Queue Creation message");
    EXPECT_EQ(box.text, "The configuration could not be saved to X.");
    EXPECT_EQ(box.flags, static_cast<UINT>(MB_ICONERROR | MB_OK));

    testing::internal::CaptureStdout();
    tell_queue_list_failure("The configuration could not be saved to X.", 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nWrite failure: The configuration could not be saved to X.\n\n");
    EXPECT_EQ(scripted_user_boxes().size(), 1u);
    restore_system_calls();
}
