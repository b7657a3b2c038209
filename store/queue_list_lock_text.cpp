// Writing and reading the holder of the lock beside queue.lst.
#include "store/queue_list_lock_text.h"

#include <cstdio>
#include <cstring>

namespace {

const char FIRST_LINE[] = "trellis is saving queue.lst";
const char WORKSTATION_KEY[] = "workstation=";
const char PROCESS_KEY[] = "process=";
const unsigned long long PROCESS_MOST = 4294967295ull;

struct Line {
    const char *text;
    size_t length;
};

// The line of bytes that starts at *at, without its "\n" or "\r\n"; *at
// moves past it. Returns false at the end.
bool next_line(const char *bytes, size_t length, size_t *at, Line *line)
{
    if (*at >= length)
        return false;
    const char *start = bytes + *at;
    const void *end = memchr(start, '\n', length - *at);
    size_t size =
        end != nullptr ? static_cast<size_t>(static_cast<const char *>(end) - start) : length - *at;
    *at += size + (end != nullptr ? 1 : 0);
    if (size > 0 && start[size - 1] == '\r')
        size--;
    *line = Line{start, size};
    return true;
}

bool line_is(const Line &line, const char *text)
{
    return line.length == strlen(text) && memcmp(line.text, text, line.length) == 0;
}

// The value after key, when the line starts with it.
bool value_after(const Line &line, const char *key, Line *value)
{
    size_t key_length = strlen(key);
    if (line.length < key_length || memcmp(line.text, key, key_length) != 0)
        return false;
    *value = Line{line.text + key_length, line.length - key_length};
    return true;
}

bool take_workstation(const Line &value, char *workstation)
{
    if (value.length == 0 || value.length >= QUEUE_LIST_WORKSTATION_SIZE)
        return false;
    for (size_t i = 0; i < value.length; i++) {
        unsigned char c = static_cast<unsigned char>(value.text[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    memcpy(workstation, value.text, value.length);
    workstation[value.length] = '\0';
    return true;
}

bool take_process(const Line &value, unsigned long *process)
{
    if (value.length == 0 || value.length > 10)
        return false;
    unsigned long long number = 0;
    for (size_t i = 0; i < value.length; i++) {
        if (value.text[i] < '0' || value.text[i] > '9')
            return false;
        number = number * 10 + static_cast<unsigned long long>(value.text[i] - '0');
    }
    if (number > PROCESS_MOST)
        return false;
    *process = static_cast<unsigned long>(number);
    return true;
}

}  // namespace

int format_queue_list_lock(const QueueListLockHolder &holder, char *text, size_t size)
{
    int length = snprintf(text, size, "%s\r\n%s%s\r\n%s%lu\r\n", FIRST_LINE, WORKSTATION_KEY,
                          holder.workstation, PROCESS_KEY, holder.process);
    return length >= 0 && static_cast<size_t>(length) < size ? length : -1;
}

int read_queue_list_lock(const char *bytes, size_t length, QueueListLockHolder *holder)
{
    *holder = QueueListLockHolder{};
    size_t at = 0;
    Line line;
    if (!next_line(bytes, length, &at, &line) || !line_is(line, FIRST_LINE))
        return 0;
    bool named = false;
    bool numbered = false;
    unsigned long process = 0;
    char workstation[QUEUE_LIST_WORKSTATION_SIZE] = "";
    while (next_line(bytes, length, &at, &line)) {
        Line value;
        if (!named && value_after(line, WORKSTATION_KEY, &value))
            named = take_workstation(value, workstation);
        else if (!numbered && value_after(line, PROCESS_KEY, &value))
            numbered = take_process(value, &process);
    }
    if (!named || !numbered)
        return 0;
    memcpy(holder->workstation, workstation, sizeof workstation);
    holder->process = process;
    return 1;
}
