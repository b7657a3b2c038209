/*
 * Collects the project's names from the control file, checks them, and builds the directory and
 * path for queue.lst. The functions share no state; results go into the caller's ProjectNames or
 * buffers.
 */
#include "store/project_names.h"

#include <cstring>

#include "common/text_copy.h"

void read_control_file(FILE *file, ProjectNames *project)
{
    char line[CONTROL_FILE_LINE_SIZE];
    // A later line for the same name overwrites an earlier one, so the last in the file wins.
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

int project_fits_limits(const ProjectNames &project)
{
    return strlen(project.file) <= PROJECT_FILE_MAX &&
           strlen(project.address) <= PROJECT_ADDRESS_MAX;
}

int project_file_is_path(const ProjectNames &project)
{
    return strpbrk(project.file, "/\\") != nullptr;
}

void control_file_directory(const char *control_file, char *directory, size_t size)
{
    copy_text(directory, size, control_file);
    char *last = strrchr(directory, '\\');
    char *last_slash = strrchr(directory, '/');
    // Both separators may occur in one path and the later one counts: "C:\a/b.ctl" gives "C:\a/".
    if (last_slash != nullptr && (last == nullptr || last_slash > last))
        last = last_slash;
    if (last != nullptr)
        last[1] = '\0';
    else
        directory[0] = '\0';
}

void queue_list_path(const char *directory, char *path, size_t path_size)
{
    // snprintf returns the length it wanted, so path_size or more means the text was cut.
    if ((size_t)snprintf(path, path_size, "%squeue.lst", directory) >= path_size)
        copy_text(path, path_size, "queue.lst");
}
