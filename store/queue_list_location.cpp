#include "store/queue_list_location.h"

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/product_catalogue.h"
#include "common/registry_key.h"
#include "common/text_copy.h"
#include "products/registry_values.h"
#include "store/project_mount.h"
#include "store/project_names.h"

namespace {

const int CONTROL_FILE_PATH_SIZE = 1024;

// Empty when the key or the value is missing or the value does not fit.
void read_control_file_path(char *path, size_t size)
{
    copy_text(path, size, "");
    DWORD type = 0;
    BYTE data[CONTROL_FILE_PATH_SIZE - 1];
    DWORD length = sizeof data;
    if (read_hklm_value(SHELL_INSTALL_KEY, "ControlFile", &type, data, &length) ==
            HKLM_VALUE_READ &&
        registry_type_is_text(type))
        registry_text(data, length, path, size);
}

void mount_or_empty(const ProjectNames &project, char *directory)
{
    if (!mount_project_directory(project.address, project.file, directory))
        directory[0] = '\0';
}

// The project directory, empty when it cannot be had.
void find_project_directory(char *directory)
{
    ProjectNames project;
    copy_text(project.file, sizeof project.file, getenv("PROJ_FILE"));
    copy_text(project.address, sizeof project.address, getenv("PROJ_ADDR"));
    directory[0] = '\0';

    if (project.file[0] != '\0' && project.address[0] != '\0') {
        if (project_fits_limits(project))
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
    if (!project_fits_limits(project))
        return;
    if (!project_file_is_path(project))
        return;
    mount_or_empty(project, directory);
}

}  // namespace

void locate_queue_list(char *path, size_t path_size)
{
    char directory[PROJECT_DIRECTORY_SIZE];
    find_project_directory(directory);
    queue_list_path(directory, path, path_size);
}
