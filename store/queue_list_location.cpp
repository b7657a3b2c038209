#include "store/queue_list_location.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/error_text.h"
#include "common/product_catalogue.h"
#include "common/registry_key.h"
#include "common/text_copy.h"
#include "products/registry_values.h"
#include "store/project_mount.h"
#include "store/project_names.h"

namespace {

const int CONTROL_FILE_PATH_SIZE = 1024;
const int SYSTEM_REASON_SIZE = 512;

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

// The project directory mounted, or empty with reason saying why not.
QueueListLocation mount_or_empty(const ProjectNames &project, const char *named_by, char *directory,
                                 char *reason, size_t reason_size)
{
    char message[QUEUE_LIST_LOCATION_REASON_SIZE];
    if (mount_project_directory(project.address, project.file, directory, message, sizeof message))
        return QUEUE_LIST_LOCATED;
    directory[0] = '\0';
    snprintf(reason, reason_size,
             "the project directory %s on %s, named by %s, could not be mounted: %s", project.file,
             project.address[0] != '\0' ? project.address : "this machine", named_by, message);
    return QUEUE_LIST_NOT_LOCATED;
}

// A control file that is there but cannot be opened: held open by another
// program without sharing, a directory of that name, no permission.
FILE *open_control_file(const char *control_file, DWORD attributes, char *reason,
                        size_t reason_size)
{
    char why[SYSTEM_REASON_SIZE];
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        copy_text(why, sizeof why, "It is a directory, not a file.");
    } else {
        clear_runtime_errors();
        FILE *file = fopen(control_file, "r");
        if (file != nullptr)
            return file;
        runtime_error_text(why, sizeof why);
    }
    snprintf(reason, reason_size, "the control file %s could not be opened: %s", control_file, why);
    return nullptr;
}

// The control file's project when it names one, else the fallbacks: the
// control file's own directory when there is no control file, empty when
// its values are too long or name no directory.
QueueListLocation from_control_file(ProjectNames *project, char *directory, char *reason,
                                    size_t reason_size)
{
    char control_file[CONTROL_FILE_PATH_SIZE];
    read_control_file_path(control_file, sizeof control_file);
    DWORD attributes = GetFileAttributesA(control_file);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        control_file_directory(control_file, directory, PROJECT_DIRECTORY_SIZE);
        // No value, or no file at that path: no project is configured.
        if (control_file[0] == '\0' || error == ERROR_FILE_NOT_FOUND ||
            error == ERROR_PATH_NOT_FOUND)
            return QUEUE_LIST_LOCATED;
        char why[SYSTEM_REASON_SIZE];
        error_text(error, why, sizeof why);
        snprintf(reason, reason_size, "the control file %s could not be looked at: %s",
                 control_file, why);
        return QUEUE_LIST_NOT_LOCATED;
    }
    FILE *file = open_control_file(control_file, attributes, reason, reason_size);
    if (file == nullptr) {
        control_file_directory(control_file, directory, PROJECT_DIRECTORY_SIZE);
        return QUEUE_LIST_NOT_LOCATED;
    }
    clear_runtime_errors();
    read_control_file(file, project);
    char why[SYSTEM_REASON_SIZE] = "";
    bool failed = ferror(file) != 0;
    if (failed)
        runtime_error_text(why, sizeof why);
    fclose(file);
    if (failed) {
        control_file_directory(control_file, directory, PROJECT_DIRECTORY_SIZE);
        snprintf(reason, reason_size, "the control file %s could not be read: %s", control_file,
                 why);
        return QUEUE_LIST_NOT_LOCATED;
    }
    if (!project_fits_limits(*project) || !project_file_is_path(*project))
        return QUEUE_LIST_LOCATED;
    char named_by[CONTROL_FILE_PATH_SIZE + 32];
    snprintf(named_by, sizeof named_by, "the control file %s", control_file);
    return mount_or_empty(*project, named_by, directory, reason, reason_size);
}

// The project directory, empty when it cannot be had.
QueueListLocation find_project_directory(char *directory, char *reason, size_t reason_size)
{
    ProjectNames project;
    copy_text(project.file, sizeof project.file, getenv("PROJ_FILE"));
    copy_text(project.address, sizeof project.address, getenv("PROJ_ADDR"));
    directory[0] = '\0';

    if (project.file[0] != '\0' && project.address[0] != '\0') {
        if (!project_fits_limits(project))
            return QUEUE_LIST_LOCATED;
        return mount_or_empty(project, "PROJ_FILE and PROJ_ADDR", directory, reason, reason_size);
    }
    return from_control_file(&project, directory, reason, reason_size);
}

}  // namespace

QueueListLocation locate_queue_list(char *path, size_t path_size, char *reason, size_t reason_size)
{
    copy_text(reason, reason_size, "");
    char directory[PROJECT_DIRECTORY_SIZE];
    QueueListLocation location = find_project_directory(directory, reason, reason_size);
    queue_list_path(directory, path, path_size);
    return location;
}
