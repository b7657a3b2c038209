// Feeds the names read back from queue.lst's directory: what a listed name
// is of the files trellis keeps beside queue.lst (its temporaries, the
// backups of earlier versions, its lock), which decides what the save's
// tidying deletes. The input is a path, a NUL byte, and a listed name (the
// rest); both are cut to 259 characters, as Windows gives them. Checks that
// only names of exactly trellis's forms for that file are its own, and the
// round trip: the names trellis forms for the path, in any letter case, are
// recognised for what they are, and one character more is not.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/text_compare.h"
#include "store/queue_list_side_names.h"

namespace {

void check(bool holds)
{
    if (!holds)
        abort();
}

std::string flip_case(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

QueueListSideKind kind_of(const std::string &entry, const char *base)
{
    // A copy of exactly its length, so that a read past it is caught.
    std::vector<char> exact(entry.begin(), entry.end());
    exact.push_back('\0');
    return queue_list_side_kind(exact.data(), base);
}

// A listed name: trellis's own only when it begins with the base and a dot.
void check_listed(const std::string &entry, const char *base)
{
    QueueListSideKind kind = kind_of(entry, base);
    if (kind == QUEUE_LIST_SIDE_FOREIGN)
        return;
    size_t length = strlen(base);
    check(length > 0 && entry.size() > length + 1);
    check(equal_nocase_n(entry.c_str(), base, length) == 0 && entry[length] == '.');
    const char *rest = entry.c_str() + length;
    if (kind == QUEUE_LIST_SIDE_LOCK)
        check(equal_nocase_n(rest, QUEUE_LIST_LOCK_SUFFIX, sizeof QUEUE_LIST_LOCK_SUFFIX) == 0);
    if (kind == QUEUE_LIST_SIDE_TEMPORARY) {
        check(kind_of(entry + ".old", base) == QUEUE_LIST_SIDE_BACKUP);
        check(kind_of(entry + "x", base) == QUEUE_LIST_SIDE_FOREIGN);
    }
    if (kind == QUEUE_LIST_SIDE_BACKUP)
        check(kind_of(entry.substr(0, entry.size() - 4), base) == QUEUE_LIST_SIDE_TEMPORARY);
}

// The names trellis forms beside path, into rooms of several sizes.
void check_formed(const std::string &path, uint32_t process, int attempt)
{
    const char *base = queue_list_base_name(path.c_str());
    check(base >= path.c_str() && base <= path.c_str() + path.size());
    check(strpbrk(base, "\\/:") == nullptr);
    for (size_t size : {size_t(1), path.size() + 1, path.size() + 14, size_t(260), size_t(400)}) {
        std::vector<char> name(size);
        int fits = queue_list_temporary_name(path.c_str(), process, attempt, name.data(), size);
        check(memchr(name.data(), '\0', size) != nullptr);
        std::string formed =
            path + "." + std::to_string(process) + "-" + std::to_string(attempt) + ".tmp";
        check(fits == (formed.size() <= QUEUE_LIST_SIDE_PATH_MOST && formed.size() < size ? 1 : 0));
        if (fits) {
            check(name.data() == formed);
            const char *listed = name.data() + (base - path.c_str());
            QueueListSideKind expected =
                *base != '\0' ? QUEUE_LIST_SIDE_TEMPORARY : QUEUE_LIST_SIDE_FOREIGN;
            check(kind_of(listed, base) == expected);
            check(kind_of(flip_case(listed), base) == expected);
        }

        fits = queue_list_side_name(path.c_str(), QUEUE_LIST_LOCK_SUFFIX, name.data(), size);
        check(memchr(name.data(), '\0', size) != nullptr);
        formed = path + QUEUE_LIST_LOCK_SUFFIX;
        check(fits == (formed.size() <= QUEUE_LIST_SIDE_PATH_MOST && formed.size() < size ? 1 : 0));
        if (fits) {
            check(name.data() == formed);
            std::string listed = name.data() + (base - path.c_str());
            QueueListSideKind expected =
                *base != '\0' ? QUEUE_LIST_SIDE_LOCK : QUEUE_LIST_SIDE_FOREIGN;
            check(kind_of(listed, base) == expected);
            check(kind_of(flip_case(listed), base) == expected);
            check(kind_of(listed + "x", base) == QUEUE_LIST_SIDE_FOREIGN);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string input(reinterpret_cast<const char *>(data), size);
    size_t nul = input.find('\0');
    std::string path = input.substr(0, std::min(nul, QUEUE_LIST_SIDE_PATH_MOST));
    std::string entry = nul == std::string::npos ? "" : input.substr(nul + 1);
    entry = entry.substr(0, std::min(entry.find('\0'), QUEUE_LIST_SIDE_PATH_MOST));
    const char *base = queue_list_base_name(path.c_str());
    check_listed(entry, base);
    uint32_t process = 0;
    memcpy(&process, entry.data(), std::min(entry.size(), sizeof process));
    check_formed(path, process, static_cast<int>(entry.size() % 100));
    return 0;
}
