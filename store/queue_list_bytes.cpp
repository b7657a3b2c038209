// The pieces of queue.lst as fgets with a QUEUE_LIST_LINE_SIZE buffer would
// give them from a text-mode stream (up to and including a line feed, or
// QUEUE_LIST_LINE_SIZE - 1 characters), made from the file's raw bytes.
#include "store/queue_list_bytes.h"

#include <cstring>

#include "store/config_state.h"

namespace {

const size_t PIECE_SIZE = QUEUE_LIST_LINE_SIZE - 1;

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

}  // namespace

void begin_queue_list_bytes(QueueListSplitter *splitter)
{
    begin_queue_list_read(&splitter->judge);
    splitter->used = 0;
    splitter->carriage_return = false;
}

// Copies runs of ordinary bytes at once; only line ends and carriage
// returns are handled one by one.
void feed_queue_list_bytes(QueueListSplitter *splitter, const char *data, size_t size)
{
    size_t i = 0;
    while (i < size) {
        if (splitter->carriage_return) {
            splitter->carriage_return = false;
            if (data[i] != '\n')
                put_byte(splitter, '\r');
        }
        size_t take = size - i;
        if (take > PIECE_SIZE - splitter->used)
            take = PIECE_SIZE - splitter->used;
        const char *feed = static_cast<const char *>(memchr(data + i, '\n', take));
        size_t run = feed != nullptr ? static_cast<size_t>(feed - (data + i)) : take;
        const char *ret = static_cast<const char *>(memchr(data + i, '\r', run));
        if (ret != nullptr)
            run = static_cast<size_t>(ret - (data + i));
        memcpy(splitter->line + splitter->used, data + i, run);
        splitter->used += run;
        i += run;
        if (run < take) {
            if (data[i] == '\r')
                splitter->carriage_return = true;
            else
                put_byte(splitter, '\n');
            i++;
        } else if (splitter->used == PIECE_SIZE) {
            end_piece(splitter);
        }
    }
}

void finish_queue_list_bytes(QueueListSplitter *splitter)
{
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
