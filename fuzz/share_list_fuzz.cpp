// Feeds the walk over a node's share list. The input is a path, a NUL byte,
// a byte of choices (this machine or not, which attempt over the path, and
// whether the list ends when the input does), then the shares as the
// registry would hand them over: a status byte, a name up to a NUL, a
// length byte and that many bytes of data. Checks that the walk reads the
// indices in order and stops where it must, and that whatever it reports
// found holds: the share's name, the candidate and remainder it leaves.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mount/share_list.h"

namespace {

void check(bool holds)
{
    if (!holds)
        abort();
}

struct Share {
    long status;
    std::string name;
    std::string data;
};

struct Reader {
    std::vector<Share> shares;
    bool ends;                 // answers SHARE_LIST_END past the last share
    unsigned long next_index;  // the index the walk must ask for next
    bool stopped;              // the walk was told the list ended
};

long read_share(void *context, unsigned long index, char *name, size_t name_size,
                unsigned char *data, size_t *data_size)
{
    Reader *reader = static_cast<Reader *>(context);
    check(!reader->stopped && index == reader->next_index && index < MAX_SHARE_INDICES);
    check(name_size == MOUNT_NAME_SIZE && *data_size == SHARE_DATA_SIZE);
    reader->next_index++;
    if (index >= reader->shares.size()) {
        reader->stopped = reader->ends;
        return reader->ends ? SHARE_LIST_END : 234;
    }
    const Share &share = reader->shares[index];
    if (share.status == SHARE_LIST_END)
        reader->stopped = true;
    if (share.status != 0)
        return share.status;
    snprintf(name, name_size, "%s", share.name.c_str());
    memcpy(data, share.data.data(), share.data.size());
    *data_size = share.data.size();
    return 0;
}

void read_shares(const std::string &input, size_t at, std::vector<Share> *shares)
{
    while (at < input.size() && shares->size() < 64) {
        Share share;
        share.status = input[at] % 4 == 1 ? SHARE_LIST_END : input[at] % 4 == 2 ? 234 : 0;
        size_t end = input.find('\0', at + 1);
        if (end == std::string::npos)
            end = input.size();
        share.name = input.substr(at + 1, end - at - 1).substr(0, MOUNT_NAME_MAX);
        size_t length = end + 1 < input.size() ? (uint8_t)input[end + 1] : 0;
        size_t from = end + 2 < input.size() ? end + 2 : input.size();
        share.data = input.substr(from, length);
        at = from + share.data.size();
        shares->push_back(share);
    }
}

bool same_ignoring_case(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (tolower((unsigned char)a[i]) != tolower((unsigned char)b[i]))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string input(reinterpret_cast<const char *>(data), size);
    std::string path = input.substr(0, input.find('\0')).substr(0, MOUNT_PATH_MAX);
    size_t at = path.size() + 1;
    uint8_t choices = at < input.size() ? (uint8_t)input[at] : 0;
    int this_machine = choices & 1;
    Reader reader = {};
    reader.ends = (choices & 2) == 0;
    read_shares(input, at + 1, &reader.shares);

    int separators = count_separators(path.c_str());
    int attempt = 1 + (choices >> 2) % (separators + 1);
    std::vector<char> candidate(MOUNT_PATH_SIZE);
    std::vector<char> remainder(MOUNT_PATH_SIZE);
    attempt_candidate(path.c_str(), separators, attempt, candidate.data(), remainder.data());
    const std::string candidate_before = candidate.data();
    const std::string remainder_before = remainder.data();

    ShareLookup result;
    memset(&result, 'x', sizeof result);
    walk_share_list(read_share, &reader, path.c_str(), this_machine, candidate.data(),
                    remainder.data(), &result);

    check(memchr(candidate.data(), '\0', MOUNT_PATH_SIZE) != nullptr);
    check(memchr(remainder.data(), '\0', MOUNT_PATH_SIZE) != nullptr);
    check(memchr(result.share_name, '\0', sizeof result.share_name) != nullptr);
    check(result.list_ended == (reader.stopped ? 1 : 0));
    if (result.found == SHARE_NOT_FOUND) {
        check(result.share_name[0] == '\0');
        check(reader.stopped || reader.next_index == MAX_SHARE_INDICES);
        check(candidate_before == candidate.data() && remainder_before == remainder.data());
        return 0;
    }
    // Found: at the last index read, which was a share that answered.
    check(!reader.stopped && reader.next_index >= 1);
    const Share &share = reader.shares.at(reader.next_index - 1);
    check(share.status == 0 && share.name == result.share_name);
    if (result.found == SHARE_BY_NAME) {
        check(same_ignoring_case(candidate_before, share.name));
        check(candidate_before == candidate.data());
        if (!this_machine)
            check(strcmp(remainder.data(), "\\") == 0);
    } else {
        check(result.found == SHARE_BY_DIRECTORY);
        std::string got = candidate.data();
        check(!got.empty() && path.compare(0, got.size(), got) == 0);
        check(share.data.find("Path=") != std::string::npos);
        std::string rest = remainder.data();
        check(rest == "\\" ||
              (rest[0] == '\\' && path.compare(got.size(), std::string::npos, rest) == 0));
    }
    return 0;
}
