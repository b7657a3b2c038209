#include "batch/creation_pass.h"

#include <windows.h>

#include <cstdio>

#include "app/product_flags.h"
#include "batch/creation_walk.h"
#include "batch/queue_key.h"
#include "batch/queue_operations.h"
#include "batch/queue_record.h"
#include "store/config_state.h"

namespace {

// "cmd=" followed by the command interpreter of the system directory.
bool interpreter_entry(char *entry, size_t size)
{
    char system_dir[500];
    UINT length = GetSystemDirectoryA(system_dir, sizeof system_dir);
    if (length == 0 || length >= sizeof system_dir)
        return false;
    int written = snprintf(entry, size, "cmd=%s\\cmd.exe", system_dir);
    return written > 0 && (size_t)written < size;
}

int create_queue(const char *queue, const char *node, const char *entry)
{
    if (node[0] != '\0')
        return create_pipe_queue(queue, QUEUE_SETTING, node);
    if (entry[0] == '\0')
        return 1;
    return create_batch_queue(queue, QUEUE_SETTING, entry);
}

}  // namespace

void create_one_queue(ProductCode code, const char *queue, int exists)
{
    char entry[520] = "";
    interpreter_entry(entry, sizeof entry);

    NodeSlots nodes = {};
    int32_t overwrite[MAX_QUEUE_SLOTS] = {};
    transfer_queue_config(CONFIG_LOAD, code, nodes, overwrite);
    int slot = queue_slot(code, queue);
    if (slot == 0)
        return;
    const char *node = nodes[slot];

    if (!exists) {
        create_queue(queue, node, entry);
        return;
    }
    if (overwrite[slot] == 1 && delete_queue(queue) == 0)
        create_queue(queue, node, entry);
}

void create_queues()
{
    for (int step = 0; step < CREATION_STEP_COUNT; step++) {
        const ProductEntry *entry = product_entry(CREATION_WALK[step]);
        int32_t flag = 0;
        product_flag(FLAG_READ, entry->code, &flag);
        if (flag != 1 || !hklm_key_exists(entry->product_key))
            continue;
        for (int k = 1; k < entry->entry_count; k++) {
            const char *queue = entry->queue_names[k];
            create_one_queue(entry->code, queue, queue_key_exists(queue));
        }
    }
}
