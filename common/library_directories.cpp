/*
 * Builds an ordered list of absolute directories without repeats, and joins a directory with a
 * file name. library_directories passes the three fixed directories and then each PATH entry to
 * add_directory, which checks length, form and repeats, so the first spelling of a directory keeps
 * its place. Directories are compared as text alone: two different paths to one place both stay.
 */
#include "common/library_directories.h"

#include <cstdio>
#include <cstring>

#include "common/absolute_path.h"
#include "common/text_compare.h"

namespace {

// The length of a directory text without its trailing separators.
size_t stem_length(const char *dir, size_t length)
{
    // Serves comparison only: "C:\" shrinks to "C:" here, while the stored text keeps its
    // separator.
    while (length > 1 && is_separator(dir[length - 1]))
        length--;
    return length;
}

bool same_directory(const char *a, const char *b, size_t b_length)
{
    size_t a_length = stem_length(a, strlen(a));
    b_length = stem_length(b, b_length);
    if (a_length != b_length)
        return false;
    for (size_t i = 0; i < a_length; i++) {
        char ca = is_separator(a[i]) ? '\\' : fold_ascii(a[i]);
        char cb = is_separator(b[i]) ? '\\' : fold_ascii(b[i]);
        if (ca != cb)
            return false;
    }
    return true;
}

// Adds the first length characters of dir when they qualify.
void add_directory(LibraryDirectories *out, const char *dir, size_t length)
{
    // The terminator needs room too: 259 characters are the most that fit a slot of 260.
    if (out->count >= MAX_LIBRARY_DIRECTORIES || length == 0 || length >= LIBRARY_DIRECTORY_SIZE)
        return;
    char candidate[LIBRARY_DIRECTORY_SIZE];
    memcpy(candidate, dir, length);
    candidate[length] = '\0';
    if (!is_absolute_directory(candidate))
        return;
    for (int i = 0; i < out->count; i++) {
        if (same_directory(out->dir[i], candidate, length))
            return;
    }
    memcpy(out->dir[out->count], candidate, length + 1);
    out->count++;
}

}  // namespace

void library_directories(const char *program_dir, const char *system_dir, const char *windows_dir,
                         const char *path, LibraryDirectories *out)
{
    out->count = 0;
    const char *fixed[] = {program_dir, system_dir, windows_dir};
    for (const char *dir : fixed) {
        if (dir != nullptr)
            add_directory(out, dir, strlen(dir));
    }
    if (path == nullptr)
        return;
    const char *entry = path;
    while (true) {
        const char *end = strchr(entry, ';');
        size_t length = end != nullptr ? (size_t)(end - entry) : strlen(entry);
        add_directory(out, entry, length);
        if (end == nullptr)
            break;
        // An empty entry, as in "a;;b", reaches add_directory with length 0 and is dropped there.
        entry = end + 1;
    }
}

int library_path(const char *dir, const char *name, char *full, size_t size)
{
    if (size == 0)
        return 0;
    size_t length = strlen(dir);
    const char *separator = length > 0 && is_separator(dir[length - 1]) ? "" : "\\";
    int written = snprintf(full, size, "%s%s%s", dir, separator, name);
    // snprintf returns the length it needed without the terminator, so a result equal to size
    // already means that the last character was cut.
    if (written < 0 || (size_t)written >= size) {
        full[0] = '\0';
        return 0;
    }
    return 1;
}
