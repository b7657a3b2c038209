/*
 * Takes the separator style from the text and adds it only when missing: "C:\a" becomes "C:\a\",
 * "src" becomes "src/", and "src/" stays.
 */
#include "products/dir_separator.h"

#include <cstdio>
#include <cstring>

void dir_with_separator(const char *dir, char *out, size_t out_size)
{
    size_t length = strlen(dir);
    if (length == 0) {
        snprintf(out, out_size, "%s", "");
        return;
    }
    char separator = strchr(dir, '\\') != nullptr ? '\\' : '/';
    if (dir[length - 1] == separator)
        snprintf(out, out_size, "%s", dir);
    else
        snprintf(out, out_size, "%s%c", dir, separator);
}
