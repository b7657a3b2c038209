// Mounting the project directory through zynmount, and telling the user
// when that fails.
#pragma once

#include <cstddef>

// Room for the local path that zynmount hands back.
const int PROJECT_DIRECTORY_SIZE = 1024;

// Result of ZYNMOUNT_filesystem_mount: nonzero with the local path of the
// project directory in directory (PROJECT_DIRECTORY_SIZE bytes), 0 after
// the failure was printed (batch job) or shown, with its text in message.
int mount_project_directory(const char *address, const char *file, char *directory, char *message,
                            size_t message_size);

// The suite's warning box titled "WARNING"; a plain message box with that
// title when the forms library or its entry cannot be had.
void show_mount_warning(const char *message);
