#include "products/product_path_lookup.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "common/absolute_path.h"
#include "common/registry_key.h"
#include "common/text_copy.h"
#include "products/registry_values.h"

int product_path_lookup(const char *product_name, char *dir, size_t dir_size)
{
    char key_path[300];
    int length = strcmp(product_name, "ZYN2D") == 0
                     ? snprintf(key_path, sizeof key_path, "SOFTWARE\\Quorvantis\\%s\\CurrentVersion",
                                product_name)
                     : snprintf(key_path, sizeof key_path, "SOFTWARE\\Quorvantis\\%s\\06.00",
                                product_name);
    if (length >= (int)sizeof key_path)
        return 0;
    BYTE value[PATH_NAME_SIZE];
    DWORD size = PATH_NAME_SIZE;
    DWORD type = 0;
    int found = read_hklm_value(key_path, "PathName", &type, value, &size);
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
