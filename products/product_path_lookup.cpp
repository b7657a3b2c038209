#include "products/product_path_lookup.h"

#include <windows.h>

#include "common/absolute_path.h"
#include "common/product_catalogue.h"
#include "common/registry_key.h"
#include "common/text_copy.h"
#include "products/registry_values.h"

int product_path_lookup(const char *product_name, char *dir, size_t dir_size)
{
    const ProductEntry *entry = product_entry_named(product_name);
    if (entry == nullptr)
        return 0;
    BYTE value[PATH_NAME_SIZE];
    DWORD size = PATH_NAME_SIZE;
    DWORD type = 0;
    int found = read_hklm_value(entry->installation_key, "PathName", &type, value, &size);
    if (found == HKLM_KEY_MISSING)
        return 0;
    if (found != HKLM_VALUE_READ || !registry_type_is_text(type)) {
        copy_text(dir, dir_size, "");
        return 0;
    }
    registry_text(value, size, dir, dir_size);
    // An empty or relative directory would name a place under the current
    // directory, which can be a project's network drive: not found.
    if (!is_absolute_directory(dir)) {
        copy_text(dir, dir_size, "");
        return 0;
    }
    return 1;
}
