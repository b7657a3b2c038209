#include "store/queue_list_location.h"

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/text_copy.h"
#include "store/control_file_line.h"
#include "store/project_mount.h"

namespace {

const char SHELL_KEY[] = "SOFTWARE\\QUORVANTIS\\ZY_SHELL\\06.00";
const size_t PROJECT_FILE_MAX = 100;
const size_t PROJECT_ADDRESS_MAX = 26;
const int CONTROL_FILE_PATH_SIZE = 1024;

// The project as named so far. Values are kept in pieces' room: a longer
// environment value is cut to 131 characters, which still exceeds both
// limits, so the length checks see it as too long all the same.
struct Project {
    char file[CONTROL_FILE_LINE_SIZE];
    char address[CONTROL_FILE_LINE_SIZE];
};

int fits_limits(const Project &project)
{
    return strlen(project.file) <= PROJECT_FILE_MAX &&
           strlen(project.address) <= PROJECT_ADDRESS_MAX;
}

// Empty when the key or the value is missing or the value does not fit.
void read_control_file_path(char *path, size_t size)
{
    copy_text(path, size, "");
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SHELL_KEY, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return;
    DWORD type = 0;
    DWORD length = (DWORD)size - 1;
    if (RegQueryValueExA(key, "ControlFile", nullptr, &type, (BYTE *)path, &length) ==
            ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ))
        path[length < size ? length : size - 1] = '\0';
    else
        path[0] = '\0';
    RegCloseKey(key);
}

// The directory that holds (or would hold) the control file, up to its
// last separator; empty for a bare file name, which lies in the current
// directory.
void control_file_directory(const char *control_file, char *directory, size_t size)
{
    copy_text(directory, size, control_file);
    char *last = strrchr(directory, '\\');
    char *last_slash = strrchr(directory, '/');
    if (last_slash != nullptr && (last == nullptr || last_slash > last))
        last = last_slash;
    if (last != nullptr)
        last[1] = '\0';
    else
        directory[0] = '\0';
}

void read_control_file(FILE *file, Project *project)
{
    char line[CONTROL_FILE_LINE_SIZE];
    while (fgets(line, sizeof line, file) != nullptr) {
        char value[CONTROL_FILE_LINE_SIZE];
        switch (parse_control_file_line(line, value, sizeof value)) {
        case CONTROL_FILE_PROJ_FILE:
            copy_text(project->file, sizeof project->file, value);
            break;
        case CONTROL_FILE_PROJ_ADDR:
            copy_text(project->address, sizeof project->address, value);
            break;
        default:
            break;
        }
    }
}

void mount_or_empty(const Project &project, char *directory)
{
    if (!mount_project_directory(project.address, project.file, directory))
        directory[0] = '\0';
}

// The project directory, empty when it cannot be had.
void find_project_directory(char *directory)
{
    Project project;
    copy_text(project.file, sizeof project.file, getenv("PROJ_FILE"));
    copy_text(project.address, sizeof project.address, getenv("PROJ_ADDR"));
    directory[0] = '\0';

    if (project.file[0] != '\0' && project.address[0] != '\0') {
        if (fits_limits(project))
            mount_or_empty(project, directory);
        return;
    }

    char control_file[CONTROL_FILE_PATH_SIZE];
    read_control_file_path(control_file, sizeof control_file);
    FILE *file = _access(control_file, 0) == 0 ? fopen(control_file, "r") : nullptr;
    if (file == nullptr) {
        control_file_directory(control_file, directory, PROJECT_DIRECTORY_SIZE);
        return;
    }
    read_control_file(file, &project);
    fclose(file);
    if (!fits_limits(project))
        return;
    if (strpbrk(project.file, "/\\") == nullptr)
        return;
    mount_or_empty(project, directory);
}

}  // namespace

void locate_queue_list(char *path, size_t path_size)
{
    char directory[PROJECT_DIRECTORY_SIZE];
    find_project_directory(directory);
    // A path cut short would name another file: the bare name instead.
    if ((size_t)snprintf(path, path_size, "%squeue.lst", directory) >= path_size)
        copy_text(path, path_size, "queue.lst");
}
