// Forming and recognising the names of the lock and the temporaries.
#include "store/queue_list_side_names.h"

#include <cstdio>
#include <cstring>

#include "common/text_compare.h"

namespace {

const char TEMP_END[] = ".tmp";
const char BACKUP_END[] = ".old";

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Steps over one or more digits; null when there is none.
const char *skip_digits(const char *p)
{
    if (!is_digit(*p))
        return nullptr;
    while (is_digit(*p))
        p++;
    return p;
}

// Steps over text at p, letter case ignored; null when it is not there.
const char *skip_text(const char *p, const char *text)
{
    size_t length = strlen(text);
    return equal_nocase_n(p, text, length) == 0 ? p + length : nullptr;
}

}  // namespace

int queue_list_side_name(const char *path, const char *suffix, char *name, size_t size)
{
    int length = snprintf(name, size, "%s%s", path, suffix);
    return length >= 0 && static_cast<size_t>(length) <= QUEUE_LIST_SIDE_PATH_MOST &&
                   static_cast<size_t>(length) < size
               ? 1
               : 0;
}

int queue_list_temporary_name(const char *path, unsigned long process, int attempt, char *name,
                              size_t size)
{
    char suffix[40];
    snprintf(suffix, sizeof suffix, ".%lu-%d%s", process, attempt, TEMP_END);
    return queue_list_side_name(path, suffix, name, size);
}

const char *queue_list_base_name(const char *path)
{
    const char *base = path;
    for (const char *p = path; *p != '\0'; p++) {
        if (*p == '\\' || *p == '/' || *p == ':')
            base = p + 1;
    }
    return base;
}

QueueListSideKind queue_list_side_kind(const char *entry, const char *base)
{
    const char *p = skip_text(entry, base);
    if (p == nullptr || *p != '.' || *base == '\0')
        return QUEUE_LIST_SIDE_FOREIGN;
    const char *lock = skip_text(p, QUEUE_LIST_LOCK_SUFFIX);
    if (lock != nullptr)
        return *lock == '\0' ? QUEUE_LIST_SIDE_LOCK : QUEUE_LIST_SIDE_FOREIGN;
    p = skip_digits(p + 1);
    if (p == nullptr || *p != '-' || (p = skip_digits(p + 1)) == nullptr ||
        (p = skip_text(p, TEMP_END)) == nullptr)
        return QUEUE_LIST_SIDE_FOREIGN;
    if (*p == '\0')
        return QUEUE_LIST_SIDE_TEMPORARY;
    p = skip_text(p, BACKUP_END);
    return p != nullptr && *p == '\0' ? QUEUE_LIST_SIDE_BACKUP : QUEUE_LIST_SIDE_FOREIGN;
}
