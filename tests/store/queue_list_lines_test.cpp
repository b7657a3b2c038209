/*
 * Checks how the text of queue.lst becomes nodes in queue_config, which products count as named by
 * it, and how control characters are trimmed off a line's end. Text goes in as a stream, as one
 * block, in small blocks or as a file, and the nodes are then loaded back product by product and
 * compared. queue_config is shared by all tests, so those that feed text first reset it with a
 * CONFIG_LOAD of PRODUCT_ALL. The splitting into pieces is compared with a simple model of a
 * text-mode read.
 */
#include "store/queue_list_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "store/queue_list_bytes.h"
#include "tests/store/queue_list_example.h"

namespace {

// Slots first .. last of a product hold node; every slot not named by any
// expectation of a case must be empty.
struct Expect {
    ProductCode code;
    // Both ends count: 0 and 3 cover four slots.
    int first;
    int last;
    const char *node;
};

// text is a std::string so that a row holding NUL bytes keeps its full length. An empty nodes list
// means that every slot of every product must stay empty.
struct ReadCase {
    const char *name;
    std::string text;
    std::vector<Expect> nodes;
};

std::string node_of(ProductCode code, int slot)
{
    NodeSlots nodes = {};
    int32_t overwrite[MAX_QUEUE_SLOTS] = {};
    transfer_queue_config(CONFIG_LOAD, code, nodes, overwrite);
    return nodes[slot];
}

// tmpfile opens its stream in binary mode, so the reader gets exactly the bytes of the text. The
// reset comes first because nodes from the previous case would otherwise pass as read.
void read_text(const std::string &text)
{
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    FILE *f = tmpfile();
    // Leaves only this helper when it fails, not the calling test, which goes on to compare the
    // nodes.
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    // C requires a repositioning between writing and reading on one stream, and the reader has to
    // start at the first byte.
    rewind(f);
    read_queue_list_stream(f);
    fclose(f);
}

// The last matching entry wins, so a row can give a whole range and then make exceptions. With 0
// to 4 serverA followed by 1 to 2 empty, slots 0, 3 and 4 expect serverA and slots 1 and 2
// nothing.
const char *expected_node(const std::vector<Expect> &expects, ProductCode code, int slot)
{
    const char *node = "";
    for (const Expect &e : expects) {
        if (e.code == code && slot >= e.first && slot <= e.last)
            node = e.node;
    }
    return node;
}

// Goes through the whole catalogue, so a node that landed in a wrong product or slot fails as well
// as one that is missing.
void expect_nodes(const std::vector<Expect> &expects)
{
    for (const ProductEntry &p : ProductCatalogue) {
        for (int k = 0; k < p.entry_count; k++)
            EXPECT_EQ(node_of(p.code, k), expected_node(expects, p.code, k))
                << p.display_name << " slot " << k;
    }
}

// The comment sign and 130 x make 131 characters, the most one piece holds. The remaining 12 + 56
// + 1 = 69 begin with node and are judged as a line of their own, no longer covered by the comment
// sign.
std::string long_line_200()
{
    // 131 characters of comment, then a valid line of 69 that stands on its own.
    return "#" + std::string(130, 'x') + "node=serverA" + std::string(56, ' ') + "\n";
}

// A NUL inside a value, a key and a header word; one after a value's blank.
const char NUL_LINES[] =
    "[ZY_Clash Queues]\nnode=serverA\nZYreport=serv\0erB\nnode=x\0\n"
    "ZYclash_server=serverC \0note\nno\0de=serverE\n"
    "[ZY_Cl\0ash Queues]\nnode=serverD\n";

// A node line fills all slots of the section's product and a queue line one of them, the later
// line winning. For Clash, node=serverA and then an empty ZYreport give serverA in slots 0, 2 and
// 3 and nothing in slot 1. A value that is too long is never cut: 19 characters are kept, with 20
// the whole line is ignored and the earlier node stays. An ignored line leaves the slots alone,
// while a line taken with an empty value clears them.
const ReadCase READ_CASES[] = {
    {"empty file", "", {}},
    {"comments and blank lines only", "# note\n; note\n\n\r\n   \n", {}},
    {"NODE in capitals, value keeps its case",
     "[ZY_Clash Queues]\nNODE=serverA\n",
     {{PRODUCT_CLASH, 0, 3, "serverA"}}},
    {"blanks around = are ignored", "[ZY_Clash Queues]\nnode = serverA\nZYreport =serverB\n", {}},
    {"indented queue line",
     "[ZY_Report Queues]\n   ZYreport=serverA\n",
     {{PRODUCT_REPORT, 1, 1, "serverA"}}},
    {"indented node line with blanks around = empties the product",
     "[ZY_Clash Queues]\nnode=serverA\n  node = serverB\n",
     {}},
    {"value followed by a comment",
     "[ZY_Draw Queues]\nZYplot=serverA # moved\n",
     {{PRODUCT_DRAW, 2, 2, "serverA"}}},
    {"values starting with # or ; are empty",
     "[ZY_Draw Queues]\nnode=serverA\nZYhline=#serverB\nZYplot=;serverB\n",
     {{PRODUCT_DRAW, 0, 4, "serverA"}, {PRODUCT_DRAW, 1, 2, ""}}},
    {"tab-indented line is ignored", "[ZY_Clash Queues]\n\tnode=serverA\n", {}},
    {"header without Queues selects nothing", "[ZY_Clash]\nnode=serverA\n", {}},
    {"only the text after the first _ counts",
     "[abc_CLASH whatever]\nnode=serverA\n",
     {{PRODUCT_CLASH, 0, 3, "serverA"}}},
    {"2d selects ZYN2D",
     "[ZY_2d Queues]\nZYN2DQUEUE=serverA\nzyarchival=serverB\n",
     {{PRODUCT_ZYN2D, 1, 1, "serverA"}, {PRODUCT_ZYN2D, 2, 2, "serverB"}}},
    {"unknown product word ends the section",
     "[ZY_Clash Queues]\nnode=serverA\n[ZY_Nothing Queues]\nnode=serverB\n[]\nnode=serverC\n",
     {{PRODUCT_CLASH, 0, 3, "serverA"}}},
    {"node line before any header", "node=serverA\nZYreport=serverA\n[ZY_Clash Queues]\n", {}},
    {"ZYdraw_label sets slot 4",
     "[ZY_Draw Queues]\nZYdraw_label=serverC\n",
     {{PRODUCT_DRAW, 4, 4, "serverC"}}},
    {"shared queue name sets only the current section's slot",
     "[ZY_Projec Queues]\nZYreport=serverA\n",
     {{PRODUCT_PROJEC, 7, 7, "serverA"}}},
    {"key of another product is ignored", "[ZY_Clash Queues]\nZYplot=serverA\n", {}},
    {"a later node line overrides queue lines",
     "[ZY_Clash Queues]\nZYreport=serverA\nnode=serverB\n",
     {{PRODUCT_CLASH, 0, 3, "serverB"}}},
    {"sections repeated and in any order",
     "[ZY_Shell Queues]\nnode=serverA\n[ZY_Clash Queues]\nnode=serverC\n"
     "[ZY_Shell Queues]\nZYplot_model=serverB\n",
     {{PRODUCT_SHELL, 0, 0, "serverA"},
      {PRODUCT_SHELL, 1, 1, "serverB"},
      {PRODUCT_CLASH, 0, 3, "serverC"}}},
    {"200-character line read as 131 + 69",
     "[ZY_Clash Queues]\n" + long_line_200(),
     {{PRODUCT_CLASH, 0, 3, "serverA"}}},
    {"CR LF line ends, last line without line end gives an empty value",
     "[ZY_Clash Queues]\r\nnode=serverA\r\nZYreport=",
     {{PRODUCT_CLASH, 0, 3, "serverA"}, {PRODUCT_CLASH, 1, 1, ""}}},
    {"value of 19 characters is kept, of 20 the line is ignored",
     "[ZY_Clash Queues]\nnode=serverA\nZYreport=abcdefghijklmnopqrs\n"
     "ZYclash_server=abcdefghijklmnopqrst\nnode=abcdefghijklmnopqrst\n",
     {{PRODUCT_CLASH, 0, 3, "serverA"}, {PRODUCT_CLASH, 1, 1, "abcdefghijklmnopqrs"}}},
    {"value starting with a tab is empty",
     "[ZY_Clash Queues]\nnode=serverA\nZYreport=\tserverB\n",
     {{PRODUCT_CLASH, 0, 3, "serverA"}, {PRODUCT_CLASH, 1, 1, ""}}},
    {"Ctrl-Z is a byte like any other",
     "[ZY_Clash Queues]\r\n\x1a\r\nnode=serverA\x1a\r\n\x1a"
     "[ZY_Draw Queues]\r\n[ZY_Draw Queues]\r\nZYplot=serverB\r\n",
     {{PRODUCT_CLASH, 0, 3, "serverA"}, {PRODUCT_DRAW, 2, 2, "serverB"}}},
    {"a value holding NUL is ignored; NUL after the value's blank is not",
     std::string(NUL_LINES, sizeof NUL_LINES - 1),
     {{PRODUCT_CLASH, 0, 3, "serverA"}, {PRODUCT_CLASH, 2, 2, "serverC"}}},
    {"a lone carriage return stays in the line, as a text-mode read keeps it",
     "[ZY_Clash Queues]\nnode=serverA\rZYreport=x\n",
     {{PRODUCT_CLASH, 0, 3, "serverA\rZYreport=x"}}},
    {"a UTF-8 byte-order mark at the start is skipped",
     "\xEF\xBB\xBF[ZY_Clash Queues]\r\nnode=serverA\r\n",
     {{PRODUCT_CLASH, 0, 3, "serverA"}}},
    {"a UTF-8 byte-order mark further on stays in its line",
     "[ZY_Clash Queues]\nnode=serverA\n\xEF\xBB\xBFnode=serverB\n",
     {{PRODUCT_CLASH, 0, 3, "serverA"}}},
    {"bytes that begin a mark and end none stay in their line",
     "\xEF\xBB[ZY_Clash Queues]\nnode=serverA\n\xFF\n[ZY_Draw Queues]\nZYplot=serverB\n",
     {{PRODUCT_DRAW, 2, 2, "serverB"}}},
    {"after a UTF-16 little-endian mark nothing is judged as 8-bit text",
     "\xFF\xFE[ZY_Clash Queues]\nnode=serverA\n",
     {}},
    {"after a UTF-16 big-endian mark nothing is judged as 8-bit text",
     "\xFE\xFF[ZY_Clash Queues]\nnode=serverA\n",
     {}},
    {"first byte above 127 is an ordinary line; such bytes in values are kept",
     "[ZY_Clash Queues]\n\xe9node=serverB\nZYreport=s\xe9rver\n",
     {{PRODUCT_CLASH, 1, 1, "s\xe9rver"}}},
};

// The three parameterized tests below share this class, so each row is read as a stream, byte by
// byte and with CR LF line ends.
class QueueListReader : public ::testing::TestWithParam<ReadCase> {};

}  // namespace

TEST_P(QueueListReader, GivesTheNodes)
{
    read_text(GetParam().text);
    expect_nodes(GetParam().nodes);
}

INSTANTIATE_TEST_SUITE_P(Lines, QueueListReader, ::testing::ValuesIn(READ_CASES),
                         [](const ::testing::TestParamInfo<ReadCase> &info) {
                             std::string name;
                             // Test names allow only letters, digits and underscores, so other
                             // characters become underscores. Two rows whose names differ only in
                             // such characters would clash. The cast is needed because isalnum is
                             // undefined for negative values.
                             for (const char *c = info.param.name; *c; c++)
                                 name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The bytes come in blocks of any size: a CR LF or a piece may be split
// between two of them.
TEST_P(QueueListReader, GivesTheSameNodesFedByteByByte)
{
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    QueueListSplitter splitter;
    begin_queue_list_bytes(&splitter);
    // With one byte per call every line spans several blocks, so the splitter must carry an
    // unfinished piece from call to call, and a carriage return until it is known whether a line
    // feed follows.
    for (char c : GetParam().text)
        feed_queue_list_bytes(&splitter, &c, 1);
    // Only this call tells the splitter that no more bytes come. The row ending in ZYreport=
    // without a line end needs it to have its last line judged.
    finish_queue_list_bytes(&splitter);
    expect_nodes(GetParam().nodes);
}

// Every line end written as CR LF, as the target's text mode writes it:
// the whole lines of a block are judged where they lie, their carriage
// return included, which must change nothing.
TEST_P(QueueListReader, GivesTheSameNodesWithCrLfLineEnds)
{
    std::string text;
    for (char c : GetParam().text) {
        // A row that already has CR LF gets CR CR LF here and must still give the same nodes.
        if (c == '\n')
            text += '\r';
        text += c;
    }
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    // The whole text is passed as one block, unlike the byte by byte test above.
    read_queue_list_bytes(text.data(), text.size());
    expect_nodes(GetParam().nodes);
}

namespace {

// What a text-mode stream and fgets with the reader's buffer would hand the
// line judging: CR LF becomes LF, then pieces end at a line feed or after
// QUEUE_LIST_LINE_SIZE - 1 characters.
void judge_as_text_mode(const std::string &bytes)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); i++) {
        // Only a carriage return directly before a line feed is dropped, so CR CR LF becomes CR
        // LF. A lone one stays, as does one that is the last byte, where the size check also
        // prevents looking past the end.
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            text += bytes[i];
    }
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    QueueListReadState state;
    begin_queue_list_read(&state);
    std::string piece;
    for (char c : text) {
        piece += c;
        // The length is counted after the carriage returns are dropped, so a CR LF takes up one
        // character of the piece and not two.
        if (c == '\n' || piece.size() == static_cast<size_t>(QUEUE_LIST_LINE_SIZE - 1)) {
            judge_queue_list_line(&state, piece.data(), piece.size());
            piece.clear();
        }
    }
    // The last line may have no line end and is still judged. An empty rest is not a line.
    if (!piece.empty())
        judge_queue_list_line(&state, piece.data(), piece.size());
    finish_queue_list_read(&state);
}

// Wrapped in a struct because C++ functions cannot return arrays.
struct AllNodes {
    NodeSlots nodes[PRODUCT_COUNT];
};

AllNodes all_nodes()
{
    AllNodes all = {};
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        // The load fills in the flags too, but they are not compared here.
        int32_t overwrite[MAX_QUEUE_SLOTS];
        transfer_queue_config(CONFIG_LOAD, ProductCatalogue[i].code, all.nodes[i], overwrite);
    }
    return all;
}

}  // namespace

// Lines of every length around the piece limit, some with a lone carriage
// return in them, and a node line after them on the same physical line and
// on the next: a piece cut one byte early or late hides a node line or
// changes its value.
TEST(QueueListReaderPieces, CutAsATextModeReadWouldCutThem)
{
    // A line ends only at a line feed. With the lone carriage return the rest of the text is one
    // physical line, cut by length alone, and in the last entry the return is followed by an
    // ordinary character.
    const char *ends[] = {"\n", "\r\n", "\r", "\r\r\n", "\rx\n"};
    // At length 131 the filler is exactly one piece and the next begins with node=SRV131, which
    // counts. At 130 the first piece also takes the n, and what follows is no node line.
    for (size_t length = 125; length <= 136; length++) {
        for (bool lone_return : {false, true}) {
            for (const char *end : ends) {
                std::string filler =
                    lone_return ? std::string(length - 1, 'x') + "\r" : std::string(length, 'x');
                std::string node = "node=SRV" + std::to_string(length);
                // substr(5) drops node= and leaves the value, such as SRV131, for the ZYreport
                // line. The length in the value shows which round a wrong node came from.
                std::string bytes = "[ZY_Clash Queues]\r\n" + filler + node + end + filler + end +
                                    "ZYreport=" + node.substr(5) + end;
                // Size 1 splits everything, 7 moves the block edges through the lines, and 16384
                // is longer than the whole text, which then arrives at once.
                for (size_t block : {size_t(1), size_t(7), size_t(16384)}) {
                    SCOPED_TRACE(testing::Message() << "length " << length << " lone CR "
                                                    << lone_return << " block " << block);
                    judge_as_text_mode(bytes);
                    // Copied out before the reset below, because the reference and the splitter
                    // write to the same queue_config.
                    AllNodes expected = all_nodes();
                    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
                    QueueListSplitter splitter;
                    begin_queue_list_bytes(&splitter);
                    // The last block is shorter when the size does not divide the text evenly, so
                    // min keeps the feed inside the string.
                    for (size_t i = 0; i < bytes.size(); i += block)
                        feed_queue_list_bytes(&splitter, bytes.data() + i,
                                              std::min(block, bytes.size() - i));
                    finish_queue_list_bytes(&splitter);
                    AllNodes read = all_nodes();
                    for (int p = 0; p < PRODUCT_COUNT; p++) {
                        for (int k = 0; k < MAX_QUEUE_SLOTS; k++)
                            ASSERT_STREQ(read.nodes[p][k], expected.nodes[p][k]) << p << " " << k;
                    }
                }
            }
        }
    }
    // The reference itself finds the node line that starts a piece.
    judge_as_text_mode("[ZY_Clash Queues]\n" + std::string(131, 'x') + "node=SRV1\n");
    EXPECT_EQ(node_of(PRODUCT_CLASH, 0), "SRV1");
}

TEST(QueueListReaderFile, ExampleGivesItsNodesAndOverwriteFlagsStayOne)
{
    read_queue_list_file(example_queue_list_path().c_str());
    for (const ProductEntry &p : ProductCatalogue) {
        NodeSlots nodes = {};
        // The flags start at 0 here, so a 1 below must have come from the load.
        int32_t overwrite[MAX_QUEUE_SLOTS] = {};
        transfer_queue_config(CONFIG_LOAD, p.code, nodes, overwrite);
        for (int k = 0; k < p.entry_count; k++) {
            EXPECT_STREQ(nodes[k], example_node(p.code, k)) << p.display_name << " " << k;
            EXPECT_EQ(overwrite[k], 1) << p.display_name << " " << k;
        }
    }
}

TEST(QueueListReaderFile, MissingFileLeavesTheResetState)
{
    // Nodes are stored first so that the empty slots prove something: read_queue_list_file must
    // clear the old configuration even when it cannot open the file.
    store_example_nodes();
    read_queue_list_file("no-such-directory/queue.lst");
    expect_nodes({});
}

TEST(QueueListReaderFile, ReadingNeverChangesOverwriteFlags)
{
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    NodeSlots nodes = {};
    // Alternating flags for the four Clash slots, so that a read setting them all to 1 or all to 0
    // would be noticed.
    int32_t overwrite[MAX_QUEUE_SLOTS] = {0, 1, 0, 1};
    transfer_queue_config(CONFIG_STORE, PRODUCT_CLASH, nodes, overwrite);

    FILE *f = tmpfile();
    ASSERT_NE(f, nullptr);
    fputs("[ZY_Clash Queues]\nnode=serverA\nZYclash_server=serverB\n", f);
    rewind(f);
    read_queue_list_stream(f);
    fclose(f);

    int32_t after[MAX_QUEUE_SLOTS] = {};
    transfer_queue_config(CONFIG_LOAD, PRODUCT_CLASH, nodes, after);
    // Shows that the lines were really taken in. Without it the unchanged flags would prove
    // nothing.
    EXPECT_STREQ(nodes[2], "serverB");
    EXPECT_EQ(std::vector<int32_t>(after, after + 4), (std::vector<int32_t>{0, 1, 0, 1}));
}

// Which products the file names: only those with a line the reader took in
// their section. -sync replaces no queue of a product the file does not
// name, so a file cut short after a header must not name it.
TEST(QueueListReaderNames, AProductIsNamedByALineOfItsSectionNotByItsHeaderAlone)
{
    // In the row whose lines are all ignored, each fails for its own reason: blanks around the
    // equals sign, a queue the product does not have, and a value of 20 characters. Indented, the
    // node line with blanks does count, with an empty value, and so names its product.
    const struct {
        const char *what;
        const char *text;
        std::vector<ProductCode> named;
    } cases[] = {
        {"the save's form: a node line, empty for local queues",
         "[ZY_Clash Queues]\nnode=\n\n[ZY_Model Queues]\nnode=PLOTSRV\n",
         {PRODUCT_CLASH, PRODUCT_MODEL}},
        {"a queue line alone", "[ZY_Projec Queues]\nZYarchival=ARCH1\n", {PRODUCT_PROJEC}},
        {"a header alone, as a file cut short after it", "[ZY_Clash Queues]\n", {}},
        {"a header with only comments and blank lines", "[ZY_Clash Queues]\n# later\n\n", {}},
        {"a header whose lines are all ignored",
         "[ZY_Clash Queues]\nnode = SRV1\nZYplot=SRV1\nnode=abcdefghijklmnopqrst\n",
         {}},
        {"an indented node line with blanks around = empties and names",
         "[ZY_Clash Queues]\n  node = SRV1\n",
         {PRODUCT_CLASH}},
        {"lines before any header or under an unknown one",
         "node=SRV1\n[ZY_Nothing Queues]\nnode=SRV1\n",
         {}},
        {"a shared queue names only the section it stands in",
         "[ZY_Report Queues]\nZYreport=SRV1\n",
         {PRODUCT_REPORT}},
        {"an empty file", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        read_text(c.text);
        for (const ProductEntry &p : ProductCatalogue) {
            // Every product is checked, so one named by mistake fails like one that was left out.
            bool named = std::find(c.named.begin(), c.named.end(), p.code) != c.named.end();
            EXPECT_EQ(queue_list_named[product_index(p.code)], named ? 1 : 0) << p.display_name;
        }
    }
    // Resetting queue_config forgets them, as a read that failed part-way does.
    read_text("[ZY_Clash Queues]\nnode=SRV1\n");
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    EXPECT_EQ(queue_list_named[product_index(PRODUCT_CLASH)], 0);
}

TEST(TrimTrailingControls, RemovesOnlyControlCharactersAtTheEnd)
{
    // The blank and bytes above 127 are no control characters and stay, but the byte 7F goes.
    // Trimming stops at the first other character from the end, so a control character inside the
    // text is kept. One literal is split because b is a hexadecimal digit and would be read as
    // part of the escape.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"serverA\r\n", "serverA"},
        {"serverA \t", "serverA "},
        {"\r\n\t\x7f", ""},
        {"", ""},
        {"a\x01"
         "b",
         "a\x01"
         "b"},
        {"s\xe9", "s\xe9"},
    };
    for (const auto &c : cases) {
        // The text is trimmed in place, so each literal is first copied into a buffer that may be
        // written to.
        char text[32];
        snprintf(text, sizeof text, "%s", c.in);
        trim_trailing_controls(text);
        EXPECT_STREQ(text, c.out) << c.in;
    }
    // A null pointer must be accepted. There is nothing to compare, the call just has to return.
    trim_trailing_controls(nullptr);
}
