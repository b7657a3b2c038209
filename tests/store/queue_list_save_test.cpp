#include "store/queue_list_save.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/system_calls.h"
#include "store/config_state.h"
#include "tests/store/queue_list_example.h"
#include "tests/support/scripted_user.h"
#include "tests/support/temp_dir.h"
#include "tests/support/system_text.h"

namespace {

const char OLD_CONTENT[] = "[ZY_Clash Queues]\r\nnode=oldserver\r\n";

// Writes half of the content, then fails as a full disk does.
size_t write_half_then_fail(const void *data, size_t size, size_t count, FILE *file)
{
    fwrite(data, size, count / 2, file);
    fflush(file);
    errno = ENOSPC;
    _doserrno = ERROR_DISK_FULL;
    return count / 2;
}

// What a read of path finds now, as the reader would keep it.
QueueListSnapshot look_at(const std::string &path)
{
    QueueListSnapshot snapshot;
    take_queue_list_snapshot(path.c_str(), &snapshot, nullptr);
    return snapshot;
}

class QueueListSave : public ::testing::Test {
protected:
    void SetUp() override { store_example_nodes(); }
    void TearDown() override
    {
        restore_system_calls();
    }

    TempDir dir;
    char failure[QUEUE_LIST_FAILURE_SIZE] = "";
};

}  // namespace

TEST_F(QueueListSave, ReplacesTheOldFileWithExactlyTheNewContent)
{
    std::string path = dir.write_file("queue.lst", OLD_CONTENT);
    QueueListSnapshot seen = look_at(path);
    ASSERT_EQ(save_queue_list_file(path.c_str(), &seen, failure, sizeof failure), 1) << failure;
    EXPECT_EQ(read_file_bytes(path), read_file_bytes(example_queue_list_path()));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"queue.lst"});
}

TEST_F(QueueListSave, CreatesTheFileWhenThereIsNone)
{
    std::string path = dir.path() + "queue.lst";
    QueueListSnapshot seen = look_at(path);
    ASSERT_EQ(save_queue_list_file(path.c_str(), &seen, failure, sizeof failure), 1) << failure;
    EXPECT_EQ(read_file_bytes(path), read_file_bytes(example_queue_list_path()));
}

TEST_F(QueueListSave, WriteFailingPartWayLeavesTheOldFileAndNoTemporary)
{
    std::string path = dir.write_file("queue.lst", OLD_CONTENT);
    QueueListSnapshot seen = look_at(path);
    system_calls.queue_list_write_step = write_half_then_fail;
    EXPECT_EQ(save_queue_list_file(path.c_str(), &seen, failure, sizeof failure), 0);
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
    QueueListSnapshot seen = look_at(path);
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(save_queue_list_file(path.c_str(), &seen, failure, sizeof failure), 0);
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
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        failure[0] = '\0';
        QueueListSnapshot seen = look_at(path);
        EXPECT_EQ(save_queue_list_file(path.c_str(), &seen, failure, sizeof failure), 0);
        EXPECT_EQ(read_file_bytes(path), "<missing>");
        std::string text = failure;
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find("Creating a new file in its directory: "), std::string::npos) << text;
    }
    EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(QueueListFailureReport, BoxForTheUserOrStandardOutputInABatchJob)
{
    scripted_user_install();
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
