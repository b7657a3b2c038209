/*
 * Splits and joins path text for the mount, without any network call. attempt_candidate cuts the
 * path by attempt number, while match_share_directory cuts it where a share's directory ends.
 * network_name then builds the name to connect from the share or candidate, and split_remote_name
 * takes existing remote names apart for comparison.
 */
#include "mount/mount_paths.h"

#include <cstdio>
#include <cstring>

#include "common/absolute_path.h"
#include "common/text_compare.h"
#include "common/text_copy.h"

namespace {

void slashes_to_backslashes(char *text)
{
    for (; *text != '\0'; text++) {
        if (*text == '/')
            *text = '\\';
    }
}

// Copies the first count characters of src (count within src).
void copy_prefix(char *dst, size_t size, const char *src, size_t count)
{
    // With size 0, the size - 1 below would wrap to a huge limit.
    if (size == 0)
        return;
    if (count > size - 1)
        count = size - 1;
    memcpy(dst, src, count);
    dst[count] = '\0';
}

}  // namespace

int count_separators(const char *path)
{
    int count = 0;
    for (; *path != '\0'; path++)
        count += is_separator(*path);
    return count;
}

void attempt_candidate(const char *path, int separators, int attempt, char *candidate,
                       char *remainder)
{
    if (separators == 0) {
        copy_text(candidate, MOUNT_PATH_SIZE, path);
        copy_text(remainder, MOUNT_PATH_SIZE, path);
    } else if (attempt < separators) {
        // Cut at separator number attempt + 1.
        int seen = 0;
        size_t cut = 0;
        // The cut falls before the separator, which stays with the remainder: for "a/b/c/d",
        // attempt 1 gives "a/b" and "/c/d", attempt 2 "a/b/c" and "/d".
        for (; path[cut] != '\0'; cut++) {
            if (is_separator(path[cut]) && ++seen == attempt + 1)
                break;
        }
        copy_prefix(candidate, MOUNT_PATH_SIZE, path, cut);
        copy_text(remainder, MOUNT_PATH_SIZE, path + cut);
    } else {
        copy_text(candidate, MOUNT_PATH_SIZE, path);
        copy_text(remainder, MOUNT_PATH_SIZE, "\\");
    }
    // The candidate keeps its slashes, because route_attempt skips the share lookup when it finds
    // one there.
    slashes_to_backslashes(remainder);
}

int is_this_machine(const char *node, const char *machine)
{
    const char *c = node;
    while (*c == ' ')
        c++;
    // A blank node means this machine even when the machine's name is unknown, so this test
    // precedes the null check.
    if (*c == '\0')
        return 1;
    if (machine == nullptr)
        return 0;
    return strlen(node) == strlen(machine) && equal_nocase_n(node, machine, strlen(node)) == 0;
}

void share_directory(const unsigned char *data, size_t length, char *directory, size_t size)
{
    // Stays empty when no piece holds "Path=", and match_share_directory rejects an empty
    // directory.
    copy_text(directory, size, "");
    const char *text = (const char *)data;
    size_t start = 0;
    while (start < length) {
        size_t end = start;
        // The length bounds the scan as well, since the last string may lack its NUL.
        while (end < length && text[end] != '\0')
            end++;
        size_t piece = end - start;
        // Written as a sum because piece - 5 would wrap for pieces shorter than five bytes.
        for (size_t i = 0; i + 5 <= piece; i++) {
            if (memcmp(text + start + i, "Path=", 5) == 0) {
                copy_prefix(directory, size, text + start + 5, piece - 5);
                return;
            }
        }
        start = end + 1;
    }
}

int match_share_directory(const char *path, const char *directory, char *candidate,
                          size_t candidate_size, char *remainder, size_t remainder_size)
{
    size_t length = strlen(directory);
    if (length <= 1)
        return 0;
    // Dropping the final backslash leaves it to the rest of the path: directory "E:\" matches
    // "E:\data" as candidate "E:" and remainder "\data".
    if (directory[length - 1] == '\\')
        length--;
    if (strlen(path) < length || equal_nocase_n(path, directory, length) != 0)
        return 0;
    const char *rest = path + length;
    // A blank ends the directory only as padding: "E:\projects old" is
    // another directory than E:\projects.
    const char *after = rest;
    while (*after == ' ')
        after++;
    int at_end = *after == '\0';
    if (*rest != '\\' && !at_end)
        return 0;
    copy_prefix(candidate, candidate_size, path, length);
    copy_text(remainder, remainder_size, at_end ? "\\" : rest);
    return 1;
}

int network_name(const char *node, const char *share, const char *candidate, char *name,
                 size_t size)
{
    char buffer[MOUNT_TEXT_SIZE];
    if (share != nullptr) {
        snprintf(buffer, sizeof buffer, "\\\\%s\\%s", node, share);
    } else {
        char converted[MOUNT_PATH_SIZE];
        copy_text(converted, sizeof converted, candidate);
        slashes_to_backslashes(converted);
        // A leading backslash already separates node and path, so none is added.
        if (converted[0] == '\\')
            snprintf(buffer, sizeof buffer, "\\\\%s%s", node, converted);
        else
            snprintf(buffer, sizeof buffer, "\\\\%s\\%s", node, converted);
    }
    // Refuses a long name instead of shortening it, as a shortened one could name another share.
    if (strlen(buffer) > MOUNT_NAME_MAX)
        return 0;
    return copy_text(name, size, buffer);
}

int split_remote_name(const char *remote, char *server, size_t server_size, char *path,
                      size_t path_size)
{
    size_t i = 0;
    while (i < 2 && remote[i] == '\\')
        i++;
    size_t start = i;
    while (remote[i] != '\0' && remote[i] != '\\' && remote[i] != '/' && remote[i] != ':')
        i++;
    copy_prefix(server, server_size < MOUNT_NAME_SIZE ? server_size : MOUNT_NAME_SIZE,
                remote + start, i - start);
    // A server with no separator after it is still written out, with an empty path.
    if (remote[i] == '\0') {
        copy_text(path, path_size, "");
        return 0;
    }
    i++;
    while (is_separator(remote[i]))
        i++;
    copy_text(path, path_size < MOUNT_NAME_SIZE ? path_size : MOUNT_NAME_SIZE, remote + i);
    slashes_to_backslashes(path);
    return 1;
}

int version_enables_unc(const char *version)
{
    // Compares five characters as text, which orders versions only with zero-padded fields:
    // "05.10" passes, "04.90" does not.
    return strncmp(version, "05.05", 5) >= 0;
}
