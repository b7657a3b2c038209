#include "common/program_directory.h"

#include <windows.h>

#include <cstring>

void program_directory(char *dir, size_t size)
{
    if (size == 0)
        return;
    DWORD length = GetModuleFileNameA(nullptr, dir, (DWORD)size);
    if (length == 0 || length >= size) {
        dir[0] = '\0';
        return;
    }
    char *slash = strrchr(dir, '\\');
    if (slash == nullptr)
        dir[0] = '\0';
    else
        slash[1] = '\0';
}
