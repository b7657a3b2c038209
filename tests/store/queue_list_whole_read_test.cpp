// Where queue.lst can be reached and when a look at it is whole, against
// real files and directories under Wine: a file not found counts as absent
// only in a directory that is there; a look that may have met a writer is
// taken again, with the pauses of the replaceable Sleep standing in for
// the time a writer takes; a UTF-16 file is read as its text.
#include "store/queue_list_whole_read.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system_calls.h"
#include "store/config_state.h"
#include "store/queue_list_bytes.h"
#include "store/queue_list_file.h"
#include "store/queue_list_snapshot.h"
#include "tests/support/last_error.h"
#include "tests/support/scratch_registry.h"
#include "tests/support/scripted_user.h"
#include "tests/support/system_text.h"
#include "tests/support/temp_dir.h"

namespace {

const char FULL[] = "[ZY_Clash Queues]\r\nnode=SRV1\r\n\r\n[ZY_Model Queues]\r\nnode=PLOTSRV\r\n";
// What an editor saving in place has written when it stops half-way.
const char HALF[] = "[ZY_Clash Queues]\r\nnode=SRV1\r\n";
const long long HOUR_MS = 3600 * 1000;
const unsigned long long FILE_TIME_PER_MS = 10000;

std::string node_of(ProductCode code, int slot)
{
    NodeSlots nodes = {};
    int32_t overwrite[MAX_QUEUE_SLOTS] = {};
    transfer_queue_config(CONFIG_LOAD, code, nodes, overwrite);
    return nodes[slot];
}

// Gives the file a last write age_ms before now (after now when negative).
void set_age(const std::string &path, long long age_ms)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    unsigned long long value =
        ((static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime) -
        static_cast<unsigned long long>(age_ms) * FILE_TIME_PER_MS;
    FILETIME then = {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &then));
    CloseHandle(h);
}

// A drive letter that names no drive here.
char unmapped_drive()
{
    DWORD drives = GetLogicalDrives();
    for (char letter = 'Y'; letter > 'D'; letter--) {
        if (!(drives & (1u << (letter - 'A'))))
            return letter;
    }
    return '\0';
}

}  // namespace

// A failed open, as each error the system may give it is taken, for each
// state of queue.lst's directory.
TEST(QueueListReach, OnlyAFileNotFoundInADirectoryThatIsThereIsAbsent)
{
    TempDir dir;
    std::string project = dir.make_dir("project") + "\\";
    dir.write_file("file.txt", "not a directory");
    char drive = unmapped_drive();
    ASSERT_NE(drive, '\0');
    std::string unmapped = std::string(1, drive) + ":\\proj\\";
    const struct {
        const char *what;
        std::string directory;
        std::string why_part;  // in the reason after the directory; empty: the open's error
    } places[] = {
        {"the directory is there", project, ""},
        {"no such directory", dir.path() + "gone\\", ""},
        {"a file in place of the directory", dir.path() + "file.txt\\",
         "It is a file, not a directory."},
        {"a drive letter not mapped", unmapped,
         std::string("There is no drive ") + drive + ": for this account."},
    };
    const DWORD errors[] = {
        ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,    ERROR_BAD_NETPATH,
        ERROR_BAD_NET_NAME,   ERROR_INVALID_DRIVE,     ERROR_NETNAME_DELETED,
        ERROR_ACCESS_DENIED,  ERROR_NOT_READY,         ERROR_DEV_NOT_EXIST,
        ERROR_UNEXP_NET_ERR,  ERROR_SHARING_VIOLATION, ERROR_NETWORK_UNREACHABLE,
        ERROR_SEM_TIMEOUT};
    for (const auto &place : places) {
        bool there = place.directory == project;
        for (DWORD error : errors) {
            SCOPED_TRACE(std::string(place.what) + ", error " + std::to_string(error));
            std::string path = place.directory + "queue.lst";
            char reason[QUEUE_LIST_REASON_SIZE];
            QueueListFound found =
                judge_queue_list_open_failure(path.c_str(), error, reason, sizeof reason);
            if (there && error == ERROR_FILE_NOT_FOUND) {
                EXPECT_EQ(found, QUEUE_LIST_ABSENT);
                continue;
            }
            EXPECT_EQ(found, QUEUE_LIST_UNREADABLE);
            if (there) {
                EXPECT_EQ(std::string(reason), system_text(error));
                continue;
            }
            std::string begin = "Its directory " + place.directory + " cannot be reached: ";
            EXPECT_EQ(std::string(reason).substr(0, begin.size()), begin) << reason;
            if (!place.why_part.empty()) {
                EXPECT_NE(std::string(reason).find(place.why_part), std::string::npos) << reason;
            } else if (error != ERROR_FILE_NOT_FOUND) {
                EXPECT_EQ(std::string(reason), begin + system_text(error));
            }
        }
    }
}

// The same through real opens of the file: what the system answers for each.
TEST(QueueListReach, ALookSaysWhatCouldNotBeReached)
{
    TempDir dir;
    std::string project = dir.make_dir("project") + "\\";
    dir.make_dir("holder\\queue.lst");
    dir.write_file("file.txt", "not a directory");
    char drive = unmapped_drive();
    ASSERT_NE(drive, '\0');
    std::string unmapped = std::string(1, drive) + ":\\proj\\";
    const struct {
        const char *what;
        std::string path;
        QueueListFound found;
        std::string reason;  // the whole reason, or its beginning when more follows
    } cases[] = {
        {"the directory there, no file", project + "queue.lst", QUEUE_LIST_ABSENT, ""},
        {"no such directory", dir.path() + "gone\\queue.lst", QUEUE_LIST_UNREADABLE,
         "Its directory " + dir.path() +
             "gone\\ cannot be reached: " + system_text(ERROR_PATH_NOT_FOUND)},
        {"no such directory two levels down", dir.path() + "gone\\deeper\\queue.lst",
         QUEUE_LIST_UNREADABLE,
         "Its directory " + dir.path() +
             "gone\\deeper\\ cannot be reached: " + system_text(ERROR_PATH_NOT_FOUND)},
        {"a drive letter not mapped", unmapped + "queue.lst", QUEUE_LIST_UNREADABLE,
         "Its directory " + unmapped + " cannot be reached: " + system_text(ERROR_PATH_NOT_FOUND) +
             " There is no drive " + drive + ": for this account."},
        {"a file in place of the directory", dir.path() + "file.txt\\queue.lst",
         QUEUE_LIST_UNREADABLE,
         "Its directory " + dir.path() +
             "file.txt\\ cannot be reached: It is a file, not a "
             "directory."},
        {"a directory in place of the file", dir.path() + "holder\\queue.lst",
         QUEUE_LIST_UNREADABLE, "It is a directory, not a file."},
        // Wine has no network: the share's server is never found.
        {"a share whose server is not found", "\\\\NOSUCHNODE\\projects\\queue.lst",
         QUEUE_LIST_UNREADABLE, "Its directory \\\\NOSUCHNODE\\projects\\ cannot be reached: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QueueListSnapshot look = {};
        poison_last_error();
        take_queue_list_snapshot(c.path.c_str(), &look, nullptr);
        EXPECT_EQ(look.found, c.found);
        EXPECT_EQ(std::string(look.reason).substr(0, c.reason.size()), c.reason) << look.reason;
        if (c.found == QUEUE_LIST_UNREADABLE) {
            EXPECT_GT(strlen(look.reason), c.reason.size() - 1) << "a reason is given";
        }
        release_queue_list_snapshot(&look);
    }
}

namespace {

// What another program does to queue.lst at one of the reader's pauses.
enum Act {
    WRITE,   // writes content, last written age_ms before now
    REMOVE,  // deletes the file
    HOLD,    // opens it without sharing and keeps it open
};

struct Step {
    Act act;
    std::string content;
    long long age_ms;
};

struct WholeCase {
    const char *name;
    bool file;  // content there at the first look, last written age_ms before it
    std::string content;
    long long age_ms;
    std::vector<Step> at_pause;  // the n-th acts at the n-th pause; nothing after the last
    size_t pauses;
    QueueListFound found;
    std::string kept;  // the bytes kept, when read
    const char *reason_part;
};

// A writer that keeps writing: a new version at every pause.
std::vector<Step> a_version_at_every_pause()
{
    std::vector<Step> steps;
    for (int i = 0; i < 40; i++)
        steps.push_back({WRITE, std::string(FULL) + "# version " + std::to_string(i) + "\r\n", 0});
    return steps;
}

const size_t MOST_PAUSES = QUEUE_LIST_WHOLE_WAIT_MS / QUEUE_LIST_RECHECK_MS;

const WholeCase WHOLE_CASES[] = {
    {"written an hour ago: one look", true, FULL, HOUR_MS, {}, 0, QUEUE_LIST_READ, FULL, ""},
    {"written three seconds ago: one look", true, FULL, 3000, {}, 0, QUEUE_LIST_READ, FULL, ""},
    {"written a second ago: a second look agrees",
     true,
     FULL,
     1000,
     {},
     1,
     QUEUE_LIST_READ,
     FULL,
     ""},
    {"no file: absent at once", false, "", 0, {}, 0, QUEUE_LIST_ABSENT, "", ""},
    {"written a moment ago and left alone: a second look agrees",
     true,
     FULL,
     0,
     {},
     1,
     QUEUE_LIST_READ,
     FULL,
     ""},
    {"last written an hour ahead of this clock: a second look agrees",
     true,
     FULL,
     -HOUR_MS,
     {},
     1,
     QUEUE_LIST_READ,
     FULL,
     ""},
    {"caught half-written: looked at until two looks agree",
     true,
     HALF,
     0,
     {{WRITE, FULL, 0}},
     2,
     QUEUE_LIST_READ,
     FULL,
     ""},
    {"rewritten with the same bytes between two looks: looked at until two looks agree",
     true,
     HALF,
     0,
     {{WRITE, HALF, 0}, {WRITE, FULL, 0}},
     3,
     QUEUE_LIST_READ,
     FULL,
     ""},
    {"caught truncated: looked at until two looks agree",
     true,
     "",
     0,
     {{WRITE, HALF, 0}, {WRITE, FULL, 0}},
     3,
     QUEUE_LIST_READ,
     FULL,
     ""},
    {"the rest written long enough before the next look: that look is whole",
     true,
     HALF,
     0,
     {{WRITE, FULL, QUEUE_LIST_SETTLE_MS + 1000}},
     1,
     QUEUE_LIST_READ,
     FULL,
     ""},
    {"removed after a young look, and still gone: absent",
     true,
     FULL,
     0,
     {{REMOVE, "", 0}},
     2,
     QUEUE_LIST_ABSENT,
     "",
     ""},
    {"held open without sharing at the next look: unreadable, as it is",
     true,
     FULL,
     0,
     {{HOLD, "", 0}},
     1,
     QUEUE_LIST_UNREADABLE,
     "",
     ""},
    {"written at every look: unreadable once the wait is over", true, FULL, 0,
     a_version_at_every_pause(), MOST_PAUSES, QUEUE_LIST_UNREADABLE, "",
     "It kept changing while trellis read it: for 5 seconds no two looks 250 ms apart found the "
     "same content. Another program or workstation is writing it."},
};

class QueueListWholeRead : public ::testing::TestWithParam<WholeCase> {
protected:
    void SetUp() override
    {
        path = dir.path() + "queue.lst";
        current = this;
        system_calls.sleep = act_at_pause;
    }
    void TearDown() override
    {
        restore_system_calls();
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        current = nullptr;
    }

    void write(const std::string &content, long long age_ms)
    {
        dir.write_file("queue.lst", content);
        set_age(path, age_ms);
    }

    static void WINAPI act_at_pause(DWORD milliseconds)
    {
        QueueListWholeRead *self = current;
        size_t n = self->pauses.size();
        self->pauses.push_back(milliseconds);
        const std::vector<Step> &steps = self->GetParam().at_pause;
        if (n >= steps.size())
            return;
        const Step &step = steps[n];
        if (step.act == WRITE)
            self->write(step.content, step.age_ms);
        else if (step.act == REMOVE)
            DeleteFileA(self->path.c_str());
        else
            self->held = CreateFileA(self->path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                     nullptr);
    }

    static QueueListWholeRead *current;
    TempDir dir;
    std::string path;
    std::vector<DWORD> pauses;
    HANDLE held = INVALID_HANDLE_VALUE;
};

QueueListWholeRead *QueueListWholeRead::current = nullptr;

}  // namespace

TEST_P(QueueListWholeRead, KeepsOnlyALookThatMetNoWriter)
{
    const WholeCase &c = GetParam();
    if (c.file)
        write(c.content, c.age_ms);
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    QueueListSnapshot look = {};
    QueueListSplitter splitter;
    poison_last_error();
    take_whole_queue_list_snapshot(path.c_str(), &look, &splitter);
    finish_queue_list_bytes(&splitter);

    EXPECT_EQ(pauses, std::vector<DWORD>(c.pauses, QUEUE_LIST_RECHECK_MS));
    EXPECT_EQ(look.found, c.found);
    if (c.found == QUEUE_LIST_READ) {
        EXPECT_EQ(std::string(look.bytes, static_cast<size_t>(look.size)), c.kept);
        // The lines judged are those of the look kept, not of one before.
        EXPECT_EQ(node_of(PRODUCT_MODEL, 0), "PLOTSRV");
        EXPECT_EQ(node_of(PRODUCT_CLASH, 0), "SRV1");
    }
    if (c.found == QUEUE_LIST_UNREADABLE) {
        EXPECT_EQ(look.bytes, nullptr);
        std::string expected =
            c.reason_part[0] != '\0' ? c.reason_part : system_text(ERROR_SHARING_VIOLATION);
        EXPECT_EQ(std::string(look.reason), expected);
    }
    release_queue_list_snapshot(&look);
}

INSTANTIATE_TEST_SUITE_P(Looks, QueueListWholeRead, ::testing::ValuesIn(WHOLE_CASES),
                         [](const ::testing::TestParamInfo<WholeCase> &info) {
                             std::string name;
                             for (const char *c = info.param.name; *c; c++)
                                 name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

namespace {

// UTF-16 as an editor saves "Unicode": the mark, then two bytes a
// character; text is ASCII or, after a backslash-u, one code unit in hex.
std::string utf16(const std::string &text, bool big_endian)
{
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (size_t i = 0; i < text.size(); i++) {
        unsigned unit = static_cast<unsigned char>(text[i]);
        if (text[i] == '\\' && i + 6 <= text.size() && text[i + 1] == 'u') {
            unit = std::stoul(text.substr(i + 2, 4), nullptr, 16);
            i += 5;
        }
        char low = static_cast<char>(unit & 0xFF);
        char high = static_cast<char>(unit >> 8);
        bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

std::string utf32le(const std::string &text)
{
    std::string bytes("\xFF\xFE\0\0", 4);
    for (char c : text)
        bytes += std::string{c, '\0', '\0', '\0'};
    return bytes;
}

void WINAPI no_pause(DWORD) {}

struct TextCase {
    const char *name;
    std::string bytes;
    bool read;
    const char *reason_part;
};

const TextCase TEXT_CASES[] = {
    {"UTF-16 little-endian", utf16(FULL, false), true, ""},
    {"UTF-16 big-endian", utf16(FULL, true), true, ""},
    {"a UTF-8 byte-order mark is skipped", std::string("\xEF\xBB\xBF") + FULL, true, ""},
    {"UTF-16 with a character no ANSI code page has",
     utf16(std::string(FULL) + "# \\ud83d\\ude00\r\n", false), false,
     "It is UTF-16 text holding characters that the system's ANSI code page ("},
    {"UTF-16 with half a surrogate pair", utf16(std::string(FULL) + "# \\ud83d\r\n", false), false,
     "has no place for. Save it as ANSI text."},
    {"UTF-16 of an odd number of bytes", utf16(FULL, false) + "\r", false,
     "It is UTF-16 text (it begins with a UTF-16 byte-order mark) of an odd number of bytes: its "
     "end is cut off."},
    {"UTF-32 taken for UTF-16", utf32le(FULL), false,
     "It begins with a UTF-16 byte-order mark but holds NUL characters, as UTF-32 text does."},
};

// read_queue_list on queue.lst in a project directory named by no project:
// the directory meant for the control file.
class QueueListReaderText : public ScratchRegistryTest,
                            public ::testing::WithParamInterface<TextCase> {
protected:
    void SetUp() override
    {
        ScratchRegistryTest::SetUp();
        _putenv("PROJ_FILE=");
        _putenv("PROJ_ADDR=");
        project = dir.make_dir("project") + "\\";
        set_string("SOFTWARE\\QUORVANTIS\\ZY_SHELL\\06.00", "ControlFile", project + "project.ctl");
        system_calls.sleep = no_pause;
    }
    void TearDown() override
    {
        restore_system_calls();
        ScratchRegistryTest::TearDown();
    }
    TempDir dir;
    std::string project;
};

}  // namespace

TEST_P(QueueListReaderText, ReadsTheTextItIsOrSaysWhyNot)
{
    const TextCase &c = GetParam();
    // Only a UTF-8 code page holds every character.
    if (!c.read && GetACP() == CP_UTF8 && strstr(c.reason_part, "no place") != nullptr)
        GTEST_SKIP() << "the ANSI code page is UTF-8";
    std::string path = dir.write_file("project\\queue.lst", c.bytes);
    read_queue_list();
    EXPECT_EQ(queue_list_seen.found, c.read ? QUEUE_LIST_READ : QUEUE_LIST_UNREADABLE);
    EXPECT_STREQ(queue_list_seen.path, path.c_str());
    EXPECT_EQ(node_of(PRODUCT_CLASH, 0), c.read ? "SRV1" : "");
    EXPECT_EQ(node_of(PRODUCT_MODEL, 0), c.read ? "PLOTSRV" : "");
    if (c.read) {
        // The bytes as the file holds them, for the save to compare with.
        EXPECT_EQ(std::string(queue_list_seen.bytes, static_cast<size_t>(queue_list_seen.size)),
                  c.bytes);
    } else {
        EXPECT_NE(std::string(queue_list_seen.reason).find(c.reason_part), std::string::npos)
            << queue_list_seen.reason;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, QueueListReaderText, ::testing::ValuesIn(TEXT_CASES),
                         [](const ::testing::TestParamInfo<TextCase> &info) {
                             std::string name;
                             for (const char *c = info.param.name; *c; c++)
                                 name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// A comment in characters of the code page (1252 in the test prefix) is
// converted, not refused.
TEST_F(QueueListReaderText, UTF16CommentInTheCodePageIsRead)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "written for code page 1252";
    dir.write_file("project\\queue.lst",
                   utf16(std::string("# D\\u00fcsseldorf \\u20ac\r\n") + FULL, false));
    read_queue_list();
    EXPECT_EQ(queue_list_seen.found, QUEUE_LIST_READ) << queue_list_seen.reason;
    EXPECT_EQ(node_of(PRODUCT_MODEL, 0), "PLOTSRV");
}

// The project directory was out of reach when the dialog read queue.lst
// (a drive not yet connected) and is back when it saves: the save asks
// before writing there, and a No leaves nothing behind.
TEST_F(QueueListReaderText, SaveAsksWhenTheDirectoryWasOutOfReachAtTheRead)
{
    std::string later = dir.path() + "later\\";
    set_string("SOFTWARE\\QUORVANTIS\\ZY_SHELL\\06.00", "ControlFile", later + "project.ctl");
    poison_last_error();
    read_queue_list();
    ASSERT_EQ(queue_list_seen.found, QUEUE_LIST_UNREADABLE);
    std::string reason = queue_list_seen.reason;
    EXPECT_EQ(reason, "Its directory " + later +
                          " cannot be reached: " + system_text(ERROR_PATH_NOT_FOUND));

    dir.make_dir("later");
    scripted_user_install();
    scripted_user_answer(IDNO);
    write_queue_list();
    const std::vector<ShownBox> &boxes = scripted_user_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find("trellis could not read this file when it started:\n" + reason),
              std::string::npos)
        << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("Save this configuration to it?"), std::string::npos)
        << boxes[0].text;
    EXPECT_NE(boxes[1].text.find("You chose to keep it as it is."), std::string::npos)
        << boxes[1].text;
    EXPECT_TRUE(names_in(later).empty()) << names_in(later)[0];
}
