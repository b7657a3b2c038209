#include "products/installation_text.h"

#include <cstdio>
#include <cstring>

#include "common/text_copy.h"

namespace {

// The suite's own release: the last component of its shell key.
const char SUITE_RELEASE[] = "06.00";

// The leading number of a release text ("06.00" gives 6); 0 when none.
int release_number(const char *text, short *number)
{
    return sscanf(text, "%hd", number) == 1;
}

// Drops the last dot-separated part; 0 when the text has no dot.
int cut_last_part(char *text)
{
    char *dot = strrchr(text, '.');
    if (dot == nullptr)
        return 0;
    *dot = '\0';
    return 1;
}

}  // namespace

int release_at_least_suite(const char *version)
{
    char release[RELEASE_TEXT_SIZE];
    copy_text(release, sizeof release, version);
    if (!cut_last_part(release) || !cut_last_part(release))
        return 0;
    short product_release = 0;
    short suite_release = 0;
    if (!release_number(release, &product_release) ||
        !release_number(SUITE_RELEASE, &suite_release))
        return 0;
    return product_release >= suite_release;
}

int path_name_skips_executable_test(const char *path_name)
{
    return strchr(path_name, ';') != nullptr;
}

int executable_path(const char *dir, const char *subdir, const char *executable, char *path,
                    size_t path_size)
{
    return snprintf(path, path_size, "%s%s\\%s", dir, subdir, executable) < (int)path_size;
}
