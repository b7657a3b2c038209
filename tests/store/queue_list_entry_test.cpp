/*
 * Takes queue.lst through read_queue_list and write_queue_list, with its directory found through
 * the scratch registry and the message boxes recorded by the scripted user. One test loads the
 * example, overwrites the file on disk and saves, so the bytes must come back from memory. The
 * other saves into a directory that was not made and looks for the path in the box.
 */
#include "store/queue_list_reader.h"
#include "store/queue_list_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/system_calls.h"
#include "store/config_state.h"
#include "tests/store/queue_list_example.h"
#include "tests/support/scratch_registry.h"
#include "tests/support/scripted_user.h"
#include "tests/support/temp_dir.h"

namespace {

const char SHELL_KEY[] = "SOFTWARE\\QUORVANTIS\\ZY_SHELL\\06.00";

// Without PROJ_FILE and PROJ_ADDR, and with a control file that does not
// exist, queue.lst is looked for in the directory meant for the control file.
class QueueListEntryPoints : public ScratchRegistryTest {
protected:
    void SetUp() override
    {
        ScratchRegistryTest::SetUp();
        // An empty value removes the variable in the Microsoft runtime, so a setting of the
        // machine that runs the tests cannot redirect the search.
        _putenv("PROJ_FILE=");
        _putenv("PROJ_ADDR=");
        scripted_user_install();
    }
    void TearDown() override
    {
        restore_system_calls();
        ScratchRegistryTest::TearDown();
    }
    void project_in(const std::string &directory)
    {
        set_string(SHELL_KEY, "ControlFile", directory + "project.ctl");
    }

    TempDir dir;
};

}  // namespace

TEST_F(QueueListEntryPoints, ExampleRoundTripsByteForByte)
{
    project_in(dir.path());
    std::string example = read_file_bytes(example_queue_list_path());
    std::string path = dir.write_file("queue.lst", example);
    read_queue_list();
    for (const ProductEntry &p : ProductCatalogue) {
        NodeSlots nodes = {};
        int32_t overwrite[MAX_QUEUE_SLOTS] = {};
        transfer_queue_config(CONFIG_LOAD, p.code, nodes, overwrite);
        for (int k = 0; k < p.entry_count; k++)
            EXPECT_STREQ(nodes[k], example_node(p.code, k)) << p.display_name << " " << k;
    }
    // With another node on disk, a save that did nothing would fail the byte comparison below.
    dir.write_file("queue.lst", "[ZY_Clash Queues]\r\nnode=other\r\n");
    write_queue_list();
    EXPECT_EQ(read_file_bytes(path), example);
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST_F(QueueListEntryPoints, FailedWriteTellsTheUserWhichFile)
{
    project_in(dir.path() + "unreachable\\");
    store_example_nodes();
    write_queue_list();
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    EXPECT_NE(scripted_user_boxes()[0].text.find(dir.path() + "unreachable\\queue.lst"),
              std::string::npos)
        << scripted_user_boxes()[0].text;
}
