#include "batch/creation_walk.h"

#include <cstdint>
#include <cstring>

#include "common/product_flags.h"
#include "common/registry_key.h"
#include "store/config_state.h"

const ProductCode CREATION_WALK[CREATION_STEP_COUNT] = {
    PRODUCT_SHELL, PRODUCT_CLASH, PRODUCT_DATA,   PRODUCT_DESIGN, PRODUCT_DRAW,   PRODUCT_EQP,
    PRODUCT_ISO,   PRODUCT_MODEL, PRODUCT_PROJEC, PRODUCT_REPORT, PRODUCT_REVIEW, PRODUCT_ZYN2D,
};

static_assert(WALK_APPEARANCE_COUNT <= MAX_WORK_REQUESTS,
              "the dialog's work list holds every appearance of the walk");

bool first_appearance(const int taking_part[PRODUCT_COUNT], const char *queue,
                      QueueAppearance *first)
{
    for (ProductCode code : CREATION_WALK) {
        int index = product_index(code);
        if (!taking_part[index])
            continue;
        const ProductEntry &entry = ProductCatalogue[index];
        for (int k = 1; k < entry.entry_count; k++) {
            if (strcmp(entry.queue_names[k], queue) == 0) {
                *first = QueueAppearance{index, k};
                return true;
            }
        }
    }
    return false;
}

int first_appearances(const int taking_part[PRODUCT_COUNT],
                      QueueAppearance appearances[WALK_APPEARANCE_COUNT])
{
    int count = 0;
    for (ProductCode code : CREATION_WALK) {
        int index = product_index(code);
        if (!taking_part[index])
            continue;
        const ProductEntry &entry = ProductCatalogue[index];
        for (int k = 1; k < entry.entry_count && count < WALK_APPEARANCE_COUNT; k++) {
            QueueAppearance first = {};
            first_appearance(taking_part, entry.queue_names[k], &first);
            if (first.index == index && first.slot == k)
                appearances[count++] = first;
        }
    }
    return count;
}

void selection_work_list(WorkList *list)
{
    list->count = 0;
    for (ProductCode code : CREATION_WALK) {
        const ProductEntry *entry = product_entry(code);
        int32_t flag = 0;
        product_flag(FLAG_READ, code, &flag);
        if (flag != 1 || !hklm_key_exists(entry->product_key))
            continue;
        NodeSlots nodes = {};
        int32_t overwrite[MAX_QUEUE_SLOTS] = {};
        transfer_queue_config(CONFIG_LOAD, code, nodes, overwrite);
        for (int k = 1; k < entry->entry_count; k++)
            add_request(list, code, entry->queue_names[k], nodes[k],
                        overwrite[k] == 1 ? REQUEST_REPLACE : REQUEST_CREATE);
    }
}
