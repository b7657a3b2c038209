/*
 * Judges a path by three characters at most, without asking the system whether it exists.
 */
#include "common/absolute_path.h"

namespace {

bool is_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

int is_absolute_directory(const char *dir)
{
    if (dir == nullptr || dir[0] == '\0')
        return 0;
    // Each test guards the next read, so "C" stops at its terminator.
    if (is_letter(dir[0]) && dir[1] == ':' && is_separator(dir[2]))
        return 1;
    return is_separator(dir[0]) && is_separator(dir[1]) && dir[2] != '\0' && !is_separator(dir[2]);
}
