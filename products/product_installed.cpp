#include "products/product_installed.h"

#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/registry_key.h"
#include "common/system_calls.h"
#include "products/ansi_characters.h"
#include "products/installation_text.h"
#include "products/registry_values.h"

namespace {

struct DetectionRow {
    ProductCode code;
    const char *executable;
};

// The executable whose presence shows each product installed; the
// installation key is the catalogue's.
const DetectionRow DETECTION_TABLE[] = {
    {PRODUCT_CLASH, "zyclash.exe"},   {PRODUCT_DATA, "zydata.exe"},
    {PRODUCT_DESIGN, "zydesign.exe"}, {PRODUCT_DRAW, "zydraw.exe"},
    {PRODUCT_EQP, "zyequip.exe"},     {PRODUCT_ISO, "zyisoin.exe"},
    {PRODUCT_MODEL, "zymodel.exe"},   {PRODUCT_PROJEC, "zyprojct.exe"},
    {PRODUCT_REPORT, "zyreport.exe"}, {PRODUCT_REVIEW, "zyreview.exe"},
    {PRODUCT_SHELL, "zyshell.exe"},   {PRODUCT_ZYN2D, "zyn2dexe.exe"},
};

const char ZYN2D_NAME[] = "ZYN2D";

const DetectionRow *detection_row(ProductCode code)
{
    for (const DetectionRow &row : DETECTION_TABLE) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

int file_exists(const char *path)
{
    // Mode 0 tests existence only, so a directory of that name passes too.
    return _access(path, 0) == 0;
}

// The lead bytes of the ANSI code page, from kernel32 rather than through
// CharNextA, which would load the window system for a run without windows.
bool ansi_lead_byte(unsigned char byte)
{
    return IsDBCSLeadByte(byte) != 0;
}

}  // namespace

int reg_find_value(const char *key_path, const char *value_name, char *data, DWORD *data_size)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key_path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    int found = 0;
    // An empty name is never searched for, so the key's unnamed value cannot be found this way.
    if (value_name[0] != '\0') {
        for (DWORD index = 0;; index++) {
            char name[REG_TEXT_SIZE];
            BYTE value[REG_TEXT_SIZE];
            // Restored for each value, because the call replaces it with the length read.
            DWORD value_size = REG_TEXT_SIZE;
            if (registry_entry(key, REGISTRY_VALUES, index, name, sizeof name, value,
                               &value_size) != ERROR_SUCCESS)
                break;
            // The comparison is exact, although the registry itself ignores letter case:
            // "pathname" does not match "PathName".
            if (strcmp(name, value_name) == 0) {
                // The caller's room is used before the next line overwrites it with the value's
                // size. With no room nothing is copied, but the size is still reported.
                if (*data_size > 0)
                    registry_text(value, value_size, data, *data_size);
                *data_size = value_size;
                found = 1;
                break;
            }
        }
    }
    RegCloseKey(key);
    return found;
}

void dir_add_backslash(char *dir, size_t dir_size)
{
    if (ends_with_backslash_character(dir, ansi_lead_byte))
        return;
    size_t length = strlen(dir);
    if (length + 1 < dir_size) {
        dir[length] = '\\';
        dir[length + 1] = '\0';
    }
}

int product_exe_present(const char *dir, const char *executable, char *path, size_t path_size)
{
    const char *base = dir;
    if (dir[0] != '\\') {
        const char *value = getenv(dir);
        // When no variable has that name, the text itself is used as the directory.
        if (value != nullptr)
            base = value;
    }
    // "bin" is joined without a separator, so the base, including one from the environment, must
    // end with its own backslash.
    if (!executable_path(base, "bin", executable, path, path_size))
        return 0;
    return file_exists(path);
}

int read_current_version(const char *value_name, const char *product_name, char *out,
                         size_t out_size)
{
    char key_path[REG_TEXT_SIZE];
    snprintf(key_path, sizeof key_path, CURRENT_VERSION_KEY_FORMAT, product_name);
    BYTE value[VERSION_TEXT_SIZE];
    DWORD size = VERSION_TEXT_SIZE;
    int found = read_hklm_value(key_path, value_name, nullptr, value, &size);
    // Only a missing key is shown to the user; a key without a readable value just gives 0.
    if (found == HKLM_KEY_MISSING) {
        system_calls.message_box(nullptr, "Error open HKEY_LOCAL_MACHINE\n", nullptr, MB_OK);
        return 0;
    }
    if (found != HKLM_VALUE_READ)
        return 0;
    registry_text(value, size, out, out_size);
    return 1;
}

int product_version_ok(const char *product_name)
{
    char version[VERSION_TEXT_SIZE];
    if (!read_current_version("Version", product_name, version, sizeof version))
        return 0;
    return release_at_least_suite(version);
}

int product_installed(ProductCode code)
{
    const DetectionRow *row = detection_row(code);
    if (row == nullptr)
        return 0;
    char dir[PRODUCT_PATH_SIZE];
    DWORD size = sizeof dir;
    if (!reg_find_value(product_entry(code)->installation_key, "PathName", dir, &size))
        return 0;
    // This comes before the ';' test, so a directory text with a ';' does not excuse this product
    // from the release rule.
    if (code == PRODUCT_ZYN2D && !product_version_ok(ZYN2D_NAME))
        return 0;
    // Must precede the path tests, which append the subdirectory directly. The value comes through
    // a 256-byte buffer, so the 600-byte dir has room for the backslash.
    dir_add_backslash(dir, sizeof dir);
    if (path_name_skips_executable_test(dir))
        return 1;
    char path[PRODUCT_PATH_SIZE];
    if (code == PRODUCT_ZYN2D) {
        // This branch uses the directory as it stands, without the environment lookup of
        // product_exe_present.
        if (!executable_path(dir, "binnt", row->executable, path, sizeof path))
            return 0;
        return file_exists(path);
    }
    return product_exe_present(dir, row->executable, path, sizeof path);
}
