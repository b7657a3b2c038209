// The pieces of queue.lst as fgets with a QUEUE_LIST_LINE_SIZE buffer would
// give them from a text-mode stream (up to and including a line feed, or
// QUEUE_LIST_LINE_SIZE - 1 characters), made from the file's raw bytes.
#include "store/queue_list_bytes.h"

#include <cstdint>
#include <cstring>

#include "store/config_state.h"

namespace {

const size_t PIECE_SIZE = QUEUE_LIST_LINE_SIZE - 1;
const uint32_t ONES = 0x01010101u;
const uint32_t HIGH_BITS = 0x80808080u;
const uint32_t LINE_FEEDS = 0x0A0A0A0Au;

void end_piece(QueueListSplitter *splitter)
{
    judge_queue_list_line(&splitter->judge, splitter->line, splitter->used);
    splitter->used = 0;
}

void put_byte(QueueListSplitter *splitter, char c)
{
    splitter->line[splitter->used++] = c;
    if (c == '\n' || splitter->used == PIECE_SIZE)
        end_piece(splitter);
}

// Whether the first n bytes of a file show what they are: a whole mark
// (order says which), or no mark; false while they begin a mark without
// completing it.
bool opening_decided(const char *bytes, size_t n, QueueListByteOrder *order)
{
    static const struct {
        const char *mark;
        size_t length;
        QueueListByteOrder order;
    } MARKS[] = {
        {"\xEF\xBB\xBF", 3, QUEUE_LIST_UTF8_MARK},
        {"\xFF\xFE", 2, QUEUE_LIST_UTF16LE_MARK},
        {"\xFE\xFF", 2, QUEUE_LIST_UTF16BE_MARK},
    };
    bool may_begin_one = false;
    for (const auto &m : MARKS) {
        size_t common = n < m.length ? n : m.length;
        if (memcmp(bytes, m.mark, common) != 0)
            continue;
        if (n >= m.length) {
            *order = m.order;
            return true;
        }
        may_begin_one = true;
    }
    *order = QUEUE_LIST_NO_MARK;
    return !may_begin_one;
}

// Copies the n bytes at from to to, up to the first line feed, and answers
// how many came before it (n when there is none). Four bytes at a time: the
// runtime's memchr and memcpy take the short lines of the file at a cost
// that once made the reading five times slower than the file's read itself.
size_t copy_until_line_feed(char *to, const char *from, size_t n)
{
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        uint32_t word;
        memcpy(&word, from + k, 4);
        uint32_t feeds = word ^ LINE_FEEDS;
        if (((feeds - ONES) & ~feeds & HIGH_BITS) != 0)
            break;
        memcpy(to + k, &word, 4);
    }
    for (; k < n && from[k] != '\n'; k++)
        to[k] = from[k];
    return k;
}

// Where the first line feed is among the n bytes at from (n when there is
// none): eight bytes at a time, then four, as above.
size_t find_line_feed(const char *from, size_t n)
{
    size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        uint32_t low;
        uint32_t high;
        memcpy(&low, from + k, 4);
        memcpy(&high, from + k + 4, 4);
        low ^= LINE_FEEDS;
        high ^= LINE_FEEDS;
        if ((((low - ONES) & ~low) | ((high - ONES) & ~high)) & HIGH_BITS)
            break;
    }
    for (; k + 4 <= n; k += 4) {
        uint32_t word;
        memcpy(&word, from + k, 4);
        uint32_t feeds = word ^ LINE_FEEDS;
        if (((feeds - ONES) & ~feeds & HIGH_BITS) != 0)
            break;
    }
    while (k < n && from[k] != '\n')
        k++;
    return k;
}

// One step through the line buffer: the bytes from i up to the next line
// feed, or as many as the piece has room for; answers where it stopped. A
// carriage return counts as an ordinary byte unless a line feed follows it;
// one at the end of the bytes waits for the next byte.
size_t buffered_step(QueueListSplitter *splitter, const char *data, size_t size, size_t i)
{
    if (splitter->carriage_return) {
        splitter->carriage_return = false;
        if (data[i] != '\n')
            put_byte(splitter, '\r');
    }
    size_t take = size - i;
    if (take > PIECE_SIZE - splitter->used)
        take = PIECE_SIZE - splitter->used;
    char *line = splitter->line + splitter->used;
    size_t run = copy_until_line_feed(line, data + i, take);
    if (run < take) {
        bool dropped = run > 0 && line[run - 1] == '\r';
        splitter->used += dropped ? run - 1 : run;
        put_byte(splitter, '\n');
        return i + run + 1;
    }
    if (line[take - 1] == '\r') {
        splitter->carriage_return = true;
        splitter->used += take - 1;
    } else {
        splitter->used += take;
        if (splitter->used == PIECE_SIZE)
            end_piece(splitter);
    }
    return i + take;
}

// A whole line, line feed included, judged where it lies, in the pieces a
// text-mode read gives. Its carriage return before the line feed stays: the
// judging takes a line end with or without it alike (both are control
// characters at the end of a word or a value, and a line end either way),
// so only the pieces' lengths count it out.
void judge_line_in_place(QueueListSplitter *splitter, const char *line, size_t length)
{
    size_t text_length = length >= 2 && line[length - 2] == '\r' ? length - 1 : length;
    while (text_length > PIECE_SIZE) {
        judge_queue_list_line(&splitter->judge, line, PIECE_SIZE);
        line += PIECE_SIZE;
        length -= PIECE_SIZE;
        text_length -= PIECE_SIZE;
    }
    judge_queue_list_line(&splitter->judge, line, length);
}

// A piece begun in an earlier block is finished in the line buffer; the
// whole lines that follow are judged in the block itself, without a copy;
// the rest, a line without its end yet, waits in the line buffer.
void feed_text(QueueListSplitter *splitter, const char *data, size_t size)
{
    size_t i = 0;
    while (i < size && (splitter->used > 0 || splitter->carriage_return))
        i = buffered_step(splitter, data, size, i);
    while (i < size) {
        size_t run = find_line_feed(data + i, size - i);
        if (run == size - i)
            break;
        judge_line_in_place(splitter, data + i, run + 1);
        i += run + 1;
    }
    while (i < size)
        i = buffered_step(splitter, data, size, i);
}

// Takes bytes into the opening until it shows what it is; answers how many
// of data it took.
size_t take_opening(QueueListSplitter *splitter, const char *data, size_t size)
{
    size_t taken = 0;
    QueueListByteOrder order = QUEUE_LIST_NO_MARK;
    while (!splitter->opening_judged && taken < size) {
        splitter->opening[splitter->opening_used++] = data[taken++];
        if (!opening_decided(splitter->opening, splitter->opening_used, &order))
            continue;
        splitter->opening_judged = true;
        if (order == QUEUE_LIST_UTF16LE_MARK || order == QUEUE_LIST_UTF16BE_MARK)
            splitter->utf16 = true;
        else if (order == QUEUE_LIST_NO_MARK)
            feed_text(splitter, splitter->opening, splitter->opening_used);
    }
    return taken;
}

}  // namespace

QueueListByteOrder queue_list_byte_order(const char *data, size_t size)
{
    QueueListByteOrder order = QUEUE_LIST_NO_MARK;
    size_t n = size < static_cast<size_t>(QUEUE_LIST_MARK_SIZE) ? size : QUEUE_LIST_MARK_SIZE;
    opening_decided(data, n, &order);
    return order;
}

void begin_queue_list_bytes(QueueListSplitter *splitter)
{
    begin_queue_list_read(&splitter->judge);
    splitter->used = 0;
    splitter->carriage_return = false;
    splitter->opening_used = 0;
    splitter->opening_judged = false;
    splitter->utf16 = false;
}

void begin_queue_list_text(QueueListSplitter *splitter)
{
    begin_queue_list_bytes(splitter);
    splitter->opening_judged = true;
}

void feed_queue_list_bytes(QueueListSplitter *splitter, const char *data, size_t size)
{
    size_t taken = take_opening(splitter, data, size);
    if (!splitter->utf16)
        feed_text(splitter, data + taken, size - taken);
}

void finish_queue_list_bytes(QueueListSplitter *splitter)
{
    // A file shorter than a mark, that began like one, is text.
    if (!splitter->opening_judged) {
        splitter->opening_judged = true;
        feed_text(splitter, splitter->opening, splitter->opening_used);
    }
    // A carriage return at the very end stays, as a text-mode read keeps it.
    if (splitter->carriage_return) {
        splitter->carriage_return = false;
        put_byte(splitter, '\r');
    }
    if (splitter->used > 0)
        end_piece(splitter);
    finish_queue_list_read(&splitter->judge);
}

void read_queue_list_bytes(const char *data, size_t size)
{
    QueueListSplitter splitter;
    begin_queue_list_bytes(&splitter);
    feed_queue_list_bytes(&splitter, data, size);
    finish_queue_list_bytes(&splitter);
}

void read_queue_list_stream(FILE *file)
{
    QueueListSplitter splitter;
    begin_queue_list_bytes(&splitter);
    char block[16384];
    size_t count;
    while ((count = fread(block, 1, sizeof block, file)) > 0)
        feed_queue_list_bytes(&splitter, block, count);
    finish_queue_list_bytes(&splitter);
}

void read_queue_list_file(const char *path)
{
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    FILE *file = fopen(path, "rb");
    if (file == nullptr)
        return;
    read_queue_list_stream(file);
    fclose(file);
}
