/*
 * Pulls shares one by one from the supplied reader and stops at the first that judge_share
 * accepts. Candidate and remainder are both input and output: they change only on a match, so
 * every share is judged against the same values.
 */
#include "mount/share_list.h"

#include "common/text_compare.h"
#include "common/text_copy.h"

namespace {

// Judges one share; 1 when it covers the candidate or the path.
int judge_share(const char *name, const unsigned char *data, size_t length, const char *path,
                int this_machine, char *candidate, char *remainder, ShareLookup *result)
{
    char directory[MOUNT_NAME_SIZE];
    share_directory(data, length, directory, sizeof directory);
    // Zero means equal here. The name is tested first, so a share that matches both ways counts as
    // SHARE_BY_NAME and the candidate stays as it was.
    if (equal_nocase_n(candidate, name, MOUNT_PATH_SIZE) == 0) {
        result->found = SHARE_BY_NAME;
        copy_text(remainder, MOUNT_PATH_SIZE, this_machine ? directory : "\\");
    } else if (match_share_directory(path, directory, candidate, MOUNT_PATH_SIZE, remainder,
                                     MOUNT_PATH_SIZE)) {
        result->found = SHARE_BY_DIRECTORY;
    } else {
        return 0;
    }
    copy_text(result->share_name, sizeof result->share_name, name);
    return 1;
}

}  // namespace

void walk_share_list(ShareReader read, void *context, const char *path, int this_machine,
                     char *candidate, char *remainder, ShareLookup *result)
{
    result->list_ended = 0;
    result->found = SHARE_NOT_FOUND;
    result->share_name[0] = '\0';
    for (unsigned long index = 0; index < MAX_SHARE_INDICES; index++) {
        char name[MOUNT_NAME_SIZE];
        unsigned char data[SHARE_DATA_SIZE];
        // Set again for each index, because the reader replaces the room with the length it read.
        size_t data_size = sizeof data;
        long status = read(context, index, name, sizeof name, data, &data_size);
        if (status == SHARE_LIST_END) {
            result->list_ended = 1;
            return;
        }
        // A share that cannot be read is passed over; the index still advances, so the walk cannot
        // stick on it.
        if (status != 0)
            continue;
        if (judge_share(name, data, data_size, path, this_machine, candidate, remainder, result))
            return;
    }
}
