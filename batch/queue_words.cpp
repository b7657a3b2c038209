#include "batch/queue_words.h"

#include <cstdio>

void queue_words(const char *node, const char *entry, char *text, size_t size)
{
    if (node[0] != '\0')
        snprintf(text, size, "pipe queue to %s", node);
    else if (entry != nullptr)
        snprintf(text, size, "local batch queue (%s)", entry);
    else
        snprintf(text, size, "local batch queue");
}
