/*
 * Builds the full key path in a fixed buffer and answers 0 for a name that would not fit whole.
 */
#include "batch/queue_key.h"

#include <windows.h>

#include <cstdio>

#include "common/registry_key.h"

int queue_key_exists(const char *queue)
{
    char key[320];
    int length = snprintf(key, sizeof key, "%s%s", QUEUE_KEY_PREFIX, queue);
    if (length < 0 || (size_t)length >= sizeof key)
        return 0;
    return hklm_key_exists(key);
}
