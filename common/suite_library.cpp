#include "common/suite_library.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/program_directory.h"
#include "common/text_copy.h"

namespace {

// The longest value an environment variable can have, and its terminator.
const DWORD PATH_VALUE_SIZE = 32768;

// Too big for the stack of a call that can come from deep in the dialog.
struct SearchSpace {
    LibraryDirectories dirs;
    char path_value[PATH_VALUE_SIZE];
};

void system_directories(char *system_dir, char *windows_dir, UINT size)
{
    // For a buffer that is too small the call returns the size it needs, so a length of size or
    // more means no usable path was written.
    UINT length = GetSystemDirectoryA(system_dir, size);
    if (length == 0 || length >= size)
        system_dir[0] = '\0';
    length = GetWindowsDirectoryA(windows_dir, size);
    if (length == 0 || length >= size)
        windows_dir[0] = '\0';
}

bool is_file(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    // A directory bearing the library's name does not count, so the search goes on past it.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The list of directories for the message, cut at a whole line with "..."
// when it does not fit.
void describe_directories(const LibraryDirectories &dirs, char *text, size_t size)
{
    text[0] = '\0';
    size_t used = 0;
    for (int i = 0; i < dirs.count; i++) {
        int written = snprintf(text + used, size - used, "%s%s", used > 0 ? "\n" : "", dirs.dir[i]);
        // The 4 holds back room for a newline and three dots. With size 2048, used never passes
        // 2043, which leaves five bytes: those four and the terminator.
        if (written < 0 || (size_t)written >= size - used - 4) {
            text[used] = '\0';
            snprintf(text + used, size - used, "%s...", used > 0 ? "\n" : "");
            return;
        }
        used += (size_t)written;
    }
}

}  // namespace

HMODULE load_suite_library(const char *name, SuiteLibrarySearch *search)
{
    SuiteLibrarySearch scratch;
    if (search == nullptr)
        search = &scratch;
    search->path[0] = '\0';
    // This answer stands when the loop below finds no file in any directory.
    search->error = ERROR_MOD_NOT_FOUND;

    char own_dir[MAX_PATH + 1];
    char system_dir[MAX_PATH + 1];
    char windows_dir[MAX_PATH + 1];
    program_directory(own_dir, sizeof own_dir);
    system_directories(system_dir, windows_dir, sizeof system_dir);
    SearchSpace *space = (SearchSpace *)malloc(sizeof(SearchSpace));
    if (space == nullptr) {
        search->error = ERROR_NOT_ENOUGH_MEMORY;
        copy_text(search->looked_in, sizeof search->looked_in, "");
        return nullptr;
    }
    DWORD length = GetEnvironmentVariableA("PATH", space->path_value, PATH_VALUE_SIZE);
    if (length == 0 || length >= PATH_VALUE_SIZE)
        space->path_value[0] = '\0';
    LibraryDirectories *dirs = &space->dirs;
    library_directories(own_dir, system_dir, windows_dir, space->path_value, dirs);
    describe_directories(*dirs, search->looked_in, sizeof search->looked_in);

    HMODULE library = nullptr;
    for (int i = 0; i < dirs->count; i++) {
        char path[MAX_PATH + 1];
        // A path that does not fit is skipped like a missing file, and the next directory is
        // tried.
        if (!library_path(dirs->dir[i], name, path, sizeof path) || !is_file(path))
            continue;
        copy_text(search->path, sizeof search->path, path);
        library = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        // The error is fetched straight after the load, before free or another call can change it.
        search->error = library != nullptr ? 0 : GetLastError();
        break;
    }
    free(space);
    return library;
}
