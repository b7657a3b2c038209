/*
 * Checks the queue list text made from the configuration in memory, and that reading such text
 * gives the nodes back. The helpers store nodes through transfer_queue_config, format the whole
 * state into one string, cut out a product's section and read content in again through a temporary
 * file. The configuration and the save record are shared by the whole process, so tests that need
 * a known start reset the configuration with CONFIG_LOAD for PRODUCT_ALL. The parameterised cases
 * each take one product through storing, formatting and reading.
 */
#include "store/queue_list_content.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "store/queue_list_bytes.h"
#include "store/queue_list_save_record.h"
#include "tests/store/queue_list_example.h"

namespace {

// The comparison is exact, so the order of the sections counts too: a blank line separates two
// sections, none follows the last, and "node=" stays even without a value.
const char RESET_CONTENT[] =
    "[ZY_Clash Queues]\nnode=\n\n[ZY_Data Queues]\nnode=\n\n[ZY_Design Queues]\nnode=\n\n"
    "[ZY_Draw Queues]\nnode=\n\n[ZY_Eqp Queues]\nnode=\n\n[ZY_Iso Queues]\nnode=\n\n"
    "[ZY_2D Queues]\nnode=\n\n[ZY_Model Queues]\nnode=\n\n[ZY_Projec Queues]\nnode=\n\n"
    "[ZY_Report Queues]\nnode=\n\n[ZY_Review Queues]\nnode=\n\n[ZY_Shell Queues]\nnode=\n";

// The marker returned for a negative length can equal no real content, so a buffer that is too
// small shows up as a failed comparison.
std::string formatted()
{
    char buffer[QUEUE_LIST_CONTENT_SIZE];
    int length = format_queue_list(buffer, sizeof buffer);
    return length < 0 ? "<did not fit>" : std::string(buffer, static_cast<size_t>(length));
}

// Loads the product first, so that slots beyond the given list and the overwrite values go back as
// the load delivered them. An empty string in the list clears its slot; the list must not exceed
// MAX_QUEUE_SLOTS.
void store_nodes(ProductCode code, const std::vector<const char *> &slots)
{
    NodeSlots nodes = {};
    int32_t overwrite[MAX_QUEUE_SLOTS] = {};
    transfer_queue_config(CONFIG_LOAD, code, nodes, overwrite);
    for (size_t k = 0; k < slots.size(); k++)
        snprintf(nodes[k], NODE_NAME_SIZE, "%s", slots[k]);
    transfer_queue_config(CONFIG_STORE, code, nodes, overwrite);
}

std::vector<std::string> nodes_of(ProductCode code)
{
    NodeSlots nodes = {};
    int32_t overwrite[MAX_QUEUE_SLOTS] = {};
    transfer_queue_config(CONFIG_LOAD, code, nodes, overwrite);
    // Only the first entry_count slots belong to the product; the rest of the array is left out.
    return std::vector<std::string>(nodes, nodes + product_entry(code)->entry_count);
}

// The lines of one product's section, without its header and the blank
// line that separates it from the next.
std::string section_body(const std::string &content, ProductCode code)
{
    std::string header = std::string(product_entry(code)->section_header) + "\n";
    size_t start = content.find(header);
    if (start == std::string::npos)
        return "<no section>";
    start += header.size();
    // The match begins at the blank line's own line feed, so "node=\\n\\n[ZY_Data Queues]" yields
    // "node=\\n". The last section has no header after it and runs to the end, which gives the
    // same form.
    size_t end = content.find("\n[", start);
    return content.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void read_back(const std::string &content)
{
    // Without this reset, nodes still in memory from before could pass for nodes read from the
    // content.
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    // tmpfile opens in binary mode, so line ends reach the reader unchanged; the rewind is needed
    // between writing and reading the same stream.
    FILE *f = tmpfile();
    ASSERT_NE(f, nullptr);
    fwrite(content.data(), 1, content.size(), f);
    rewind(f);
    read_queue_list_stream(f);
    fclose(f);
}

struct WriteCase {
    const char *name;
    ProductCode code;
    std::vector<const char *> slots;
    const char *body;
    std::vector<std::string> read_back;  // the nodes the file gives back
};

// Slot 0 supplies the "node=" line, and a later slot gets a line of its own only where it differs.
// With n0 as product node, slots 2, 4, 5 and 7 of the nine-slot case are written and slots 1, 3, 6
// and 8 are not. An empty slot among others is written as "ZYplot=", but an empty last slot gets
// no line, so {"serverA", ""} reads back as serverA twice.
const WriteCase WRITE_CASES[] = {
    {"one node for all",
     PRODUCT_CLASH,
     {"serverA", "serverA", "serverA", "serverA"},
     "node=serverA\n",
     {"serverA", "serverA", "serverA", "serverA"}},
    {"no product node, every queue its own",
     PRODUCT_CLASH,
     {"", "serverB", "serverB", "serverB"},
     "node=\nZYreport=serverB\nZYclash_server=serverB\nZYclash_checker=serverB\n",
     {"", "serverB", "serverB", "serverB"}},
    {"a local queue among remote ones",
     PRODUCT_DRAW,
     {"serverB", "serverB", "", "serverB", "serverB"},
     "node=serverB\nZYplot=\n",
     {"serverB", "serverB", "", "serverB", "serverB"}},
    {"last queue elsewhere",
     PRODUCT_DRAW,
     {"serverB", "serverB", "serverB", "serverB", "serverA"},
     "node=serverB\nZYdraw_label=serverA\n",
     {"serverB", "serverB", "serverB", "serverB", "serverA"}},
    {"trailing empty queue takes the product node on reading",
     PRODUCT_DATA,
     {"serverA", ""},
     "node=serverA\n",
     {"serverA", "serverA"}},
    {"letter case counts as a difference",
     PRODUCT_CLASH,
     {"serverA", "serverA", "SERVERA", "serverA"},
     "node=serverA\nZYclash_server=SERVERA\n",
     {"serverA", "serverA", "SERVERA", "serverA"}},
    {"nine slots",
     PRODUCT_PROJEC,
     {"n0", "n0", "n2", "n0", "n4", "", "n0", "n7", "n0"},
     "node=n0\nZYcopy_model=n2\nZYdelete_model=n4\nZYarchival=\nZYreport=n7\n",
     {"n0", "n0", "n2", "n0", "n4", "", "n0", "n7", "n0"}},
};

class QueueListWriter : public ::testing::TestWithParam<WriteCase> {
protected:
    void SetUp() override
    {
        // Starts each case from the reset state, not from what the case before stored or read.
        transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    }
};

}  // namespace

TEST(QueueListWriterContent, ResetStateGivesTwelveHeadersWithEmptyNodeLines)
{
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    EXPECT_EQ(formatted(), RESET_CONTENT);
}

TEST(QueueListWriterContent, ExampleStateGivesTheExampleFileAndReadsBack)
{
    store_example_nodes();
    std::string content = formatted();
    EXPECT_EQ(content, example_queue_list_lf());
    // Resets before it reads, so the nodes compared below come from the text and not from the
    // stored example.
    read_back(content);
    for (const ProductEntry &p : ProductCatalogue) {
        std::vector<std::string> nodes = nodes_of(p.code);
        for (int k = 0; k < p.entry_count; k++)
            EXPECT_EQ(nodes[k], example_node(p.code, k)) << p.display_name << " " << k;
    }
}

TEST(QueueListWriterContent, LargestContentFits)
{
    for (const ProductEntry &p : ProductCatalogue) {
        NodeSlots nodes = {};
        int32_t overwrite[MAX_QUEUE_SLOTS] = {};
        // Every slot gets a different name, so no queue can share its product's node and each
        // needs its own line.
        for (int k = 0; k < p.entry_count; k++)
            snprintf(nodes[k], NODE_NAME_SIZE, "slot%d-of-product%03d", k, p.code);
        transfer_queue_config(CONFIG_STORE, p.code, nodes, overwrite);
    }
    std::string content = formatted();
    ASSERT_NE(content, "<did not fit>");
    // Slot 8 of product 9 has to arrive whole, all 19 characters of its name.
    EXPECT_NE(content.find("ZY_TLprop=slot8-of-product009\n"), std::string::npos);
    char small[64];
    EXPECT_EQ(format_queue_list(small, sizeof small), -1);
}

// What a save changed is kept beside what the read had found: a product
// whose queue got another node, and one the file did not name before (a
// save writes every section), count as changed; the bytes are the file's,
// its line ends CR LF.
TEST(QueueListSaveRecord, KeepsWhatTheReadFoundBesideWhatWasSaved)
{
    const char read[] =
        "[ZY_Clash Queues]\r\nnode=SRV1\r\n[ZY_Draw Queues]\r\nnode=serverB\r\n"
        "[ZY_Model Queues]\r\nnode=PLOTSRV\r\n";
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    // The size leaves out the literal's terminating null, which is no part of the file.
    read_queue_list_bytes(read, sizeof read - 1);
    // Has to stand between the read and the store below, or the changed node would be kept as the
    // one found.
    keep_queue_list_read(1);
    store_nodes(PRODUCT_DRAW, {"serverB", "serverB", "", "serverB", "serverB"});
    // Cleared so that the 1 checked afterwards can come only from the recording call.
    queue_list_save_record.saved = 0;
    record_queue_list_saved("P:\\plant1\\queue.lst");

    const QueueListSaveRecord &record = queue_list_save_record;
    EXPECT_EQ(record.saved, 1);
    EXPECT_STREQ(record.path, "P:\\plant1\\queue.lst");
    for (const ProductEntry &p : ProductCatalogue) {
        bool named_before =
            p.code == PRODUCT_CLASH || p.code == PRODUCT_DRAW || p.code == PRODUCT_MODEL;
        // Clash and Model were named and not touched, so they alone count as unchanged; Draw was
        // named but lost the node of slot 2.
        bool changed = p.code == PRODUCT_DRAW || !named_before;
        EXPECT_EQ(queue_list_product_changed(product_index(p.code)), changed ? 1 : 0)
            << p.display_name;
    }
    // The text named no queue of Draw, yet slot 2 holds serverB: reading had filled it from the
    // product node.
    EXPECT_STREQ(record.nodes_before[product_index(PRODUCT_DRAW)][2], "serverB");
    EXPECT_STREQ(record.nodes_after[product_index(PRODUCT_DRAW)][2], "");
    std::string crlf;
    for (char c : formatted()) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(std::string(record.bytes, record.size), crlf);

    // Nothing read: every product is new in the file.
    keep_queue_list_read(0);
    // No second save is recorded; changing what counts as read is enough to turn the answer for
    // every product.
    for (int i = 0; i < PRODUCT_COUNT; i++)
        EXPECT_EQ(queue_list_product_changed(i), 1) << i;
    // An index outside the catalogue answers 0, not changed.
    EXPECT_EQ(queue_list_product_changed(-1), 0);
}

TEST_P(QueueListWriter, WritesTheSectionAndReadsBackByTheRule)
{
    const WriteCase &c = GetParam();
    store_nodes(c.code, c.slots);
    std::string content = formatted();
    EXPECT_EQ(section_body(content, c.code), c.body);
    // Compared with read_back rather than slots, since an empty last slot does not survive the
    // round trip.
    read_back(content);
    EXPECT_EQ(nodes_of(c.code), c.read_back);
}

// Test names may hold only letters, digits and underscores, so "nine slots" becomes "nine_slots";
// two cases whose names differ only in punctuation would collide. The cast keeps isalnum within
// its defined range for negative characters.
INSTANTIATE_TEST_SUITE_P(Sections, QueueListWriter, ::testing::ValuesIn(WRITE_CASES),
                         [](const ::testing::TestParamInfo<WriteCase> &info) {
                             std::string name;
                             for (const char *c = info.param.name; *c; c++)
                                 name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });
