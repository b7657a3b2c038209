/*
 * Builds and clears a directory tree under the system's temporary path, named after the process
 * and a counter. Inside, directory paths carry a closing backslash: remove_tree and names_in
 * append "*" to them, and make_parents creates a directory only where a backslash follows its
 * name.
 */
#include "tests/support/temp_dir.h"

#include <windows.h>

#include <cstdio>

namespace {

void remove_tree(const std::string &dir)
{
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((dir + "*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = entry.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string full = dir + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                remove_tree(full + "\\");
            else {
                // DeleteFileA refuses a read-only file, and one file left behind would keep its
                // directory from being removed.
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(find, &entry));
        // The search is closed before the directory is removed, since an open search handle holds
        // on to it.
        FindClose(find);
    }
    RemoveDirectoryA(dir.c_str());
}

void make_parents(const std::string &path)
{
    // Index 3 lies behind the root "C:\". For "C:\t\a\b.txt" the backslashes at 4 and 6 create
    // "C:\t" and then "C:\t\a", parents first; "b.txt" is left alone. A directory that already
    // exists only makes its call fail.
    for (size_t i = 3; i < path.size(); i++) {
        if (path[i] == '\\')
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    }
}

}  // namespace

TempDir::TempDir()
{
    static int counter = 0;
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    char name[MAX_PATH + 64];
    snprintf(name, sizeof name, "%strellis-%lu-%d\\", base, GetCurrentProcessId(), ++counter);
    path_ = name;
    // Windows reuses process ids, so an earlier run that was cut short may have left a directory
    // of this name.
    remove_tree(path_);
    CreateDirectoryA(path_.c_str(), nullptr);
}

TempDir::~TempDir()
{
    remove_tree(path_);
}

std::string TempDir::write_file(const std::string &relative, const std::string &bytes) const
{
    std::string full = path_ + relative;
    make_parents(full);
    FILE *f = fopen(full.c_str(), "wb");
    if (f != nullptr) {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    return full;
}

std::string TempDir::make_dir(const std::string &relative) const
{
    std::string full = path_ + relative;
    // The added backslash makes make_parents create the last directory too; the path returned goes
    // without it.
    make_parents(full + "\\");
    return full;
}

std::string read_file_bytes(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (f == nullptr)
        return "<missing>";
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    fclose(f);
    return bytes;
}

std::vector<std::string> names_in(const std::string &dir)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((dir + "*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = entry.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return names;
}
