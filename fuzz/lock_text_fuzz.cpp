// Feeds the reading of the lock beside queue.lst: any bytes as its content
// (up to the most trellis reads of it). Whatever they are, a holder is named
// only from a content of the lock's form, and then as a terminated name of 1
// to 63 characters without control characters that stands in the content
// after "workstation=", with a process number that stands in it after
// "process="; otherwise the holder is empty. Round trip: the holder made of
// the input (its name cleaned to what a lock may carry) is written into
// rooms of every size up to its length and more, and read back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "store/queue_list_lock_text.h"

namespace {

void check(bool holds)
{
    if (!holds)
        abort();
}

bool holder_is_empty(const QueueListLockHolder &holder)
{
    return holder.workstation[0] == '\0' && holder.process == 0;
}

// Some "process=" in content is followed by digits that give number.
bool stands_after_process(const std::string &content, unsigned long number)
{
    const std::string key = "process=";
    for (size_t at = content.find(key); at != std::string::npos; at = content.find(key, at + 1)) {
        size_t start = at + key.size();
        size_t end = content.find_first_not_of("0123456789", start);
        std::string digits = content.substr(start, end == std::string::npos ? end : end - start);
        if (!digits.empty() && digits.size() <= 10 && std::stoull(digits) == number)
            return true;
    }
    return false;
}

void check_read(const std::string &content)
{
    // A copy of exactly its length, so that a read past it is caught.
    std::vector<char> exact(content.begin(), content.end());
    QueueListLockHolder holder = {"before", 99};
    int named = read_queue_list_lock(exact.data(), exact.size(), &holder);
    check(memchr(holder.workstation, '\0', sizeof holder.workstation) != nullptr);
    if (!named) {
        check(holder_is_empty(holder));
        return;
    }
    size_t length = strlen(holder.workstation);
    check(length >= 1 && length <= 63);
    for (size_t i = 0; i < length; i++) {
        unsigned char c = static_cast<unsigned char>(holder.workstation[i]);
        check(c >= 0x20 && c != 0x7F);
    }
    check(content.rfind("trellis is saving queue.lst", 0) == 0);
    check(content.find(std::string("workstation=") + holder.workstation) != std::string::npos);
    check(stands_after_process(content, holder.process));
}

void check_round_trip(const std::string &content)
{
    QueueListLockHolder holder = {};
    size_t length = 0;
    for (char c : content) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F && length < sizeof holder.workstation - 1)
            holder.workstation[length++] = c;
    }
    if (length == 0)
        holder.workstation[length++] = 'W';
    holder.workstation[length] = '\0';
    uint32_t process = 0;
    memcpy(&process, content.data(), std::min(content.size(), sizeof process));
    holder.process = process;

    char text[QUEUE_LIST_LOCK_TEXT_MOST];
    int written = format_queue_list_lock(holder, text, sizeof text);
    check(written > 0);
    QueueListLockHolder read = {};
    check(read_queue_list_lock(text, static_cast<size_t>(written), &read) == 1);
    check(strcmp(read.workstation, holder.workstation) == 0 && read.process == holder.process);
    for (size_t size = 1; size <= static_cast<size_t>(written) + 1; size++) {
        std::vector<char> room(size);
        int got = format_queue_list_lock(holder, room.data(), size);
        check(got == (size > static_cast<size_t>(written) ? written : -1));
        check(memchr(room.data(), '\0', size) != nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string content(reinterpret_cast<const char *>(data),
                        std::min(size, QUEUE_LIST_LOCK_TEXT_MOST));
    check_read(content);
    check_round_trip(content);
    return 0;
}
