/*
 * Gives the registry a batch queue for every catalogue queue name that has none, and later takes
 * the added ones out again. The two functions share no memory: each added key carries a marker
 * value, and removal goes by that marker alone. Queues that were there before are skipped unmarked
 * and so survive.
 */
#include "bench/startup/every_queue.h"

#include <windows.h>

#include <string>
#include <vector>

#include "common/product_catalogue.h"
#include "tests/e2e/driver/workstation.h"

namespace {

const char MARK_VALUE[] = "Added By";
const char MARK_TEXT[] = "startup_bench";
const char INTERPRETER[] = "cmd=C:\\windows\\system32\\cmd.exe";

std::string queue_key(const std::string &name)
{
    return std::string(QUEUES_KEY) + "\\" + name;
}

bool marked(HKEY queues, const char *name)
{
    char text[64];
    DWORD size = sizeof text;
    if (RegGetValueA(queues, name, MARK_VALUE, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS)
        return false;
    return std::string(text) == MARK_TEXT;
}

}  // namespace

bool add_every_queue()
{
    for (const ProductEntry &entry : ProductCatalogue) {
        for (int slot = 1; slot < entry.entry_count; slot++) {
            std::string name = entry.queue_names[slot];
            if (registry_key_exists(queue_key(name)))
                continue;
            if (!registry_add_queue(name, KIND_BATCH, INTERPRETER) ||
                !registry_set_string(queue_key(name), MARK_VALUE, MARK_TEXT))
                return false;
        }
    }
    return true;
}

void remove_added_queues()
{
    HKEY queues;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, QUEUES_KEY, 0, KEY_READ | DELETE, &queues) !=
        ERROR_SUCCESS)
        return;
    // Names are collected before anything is deleted, because deleting a subkey during the
    // enumeration would shift the indexes and skip some.
    std::vector<std::string> added;
    char name[256];
    for (DWORD index = 0;; index++) {
        // Reset on each round, since RegEnumKeyExA replaces it with the length of the name it
        // returned.
        DWORD size = sizeof name;
        if (RegEnumKeyExA(queues, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        if (marked(queues, name))
            added.push_back(name);
    }
    for (const std::string &queue : added)
        RegDeleteKeyA(queues, queue.c_str());
    RegCloseKey(queues);
}
