/*
 * Turns one environment variable into a cached flag; -1 marks the answer as not yet taken.
 */
#include "common/batch_environment.h"

#include <cstdlib>
#include <cstring>

int batch_environment()
{
    static int decided = -1;
    if (decided < 0) {
        const char *value = getenv("ENVIRONMENT");
        decided = value != nullptr && strcmp(value, "BATCH") == 0;
    }
    return decided;
}
