// zynmount.dll, bound by its full path in trellis's own directory and
// nowhere else: never from the current directory, which can be a project's
// network drive, nor from PATH. Every caller reaches the library's two
// exports through here; the run binds it at its start, so that a missing
// library is told before anything is done.
#pragma once

#include <windows.h>

#include <cstddef>

const char ZYNMOUNT_LIBRARY[] = "zynmount.dll";

// The library's exports as zynmount.h declares them (extern "C", __cdecl,
// by name).
typedef int(__cdecl *ZynmountFilesystemMount)(const char *node, const char *path, char *local_path,
                                              const char **message);
typedef void(__cdecl *ZynmountUnmountAll)(void);

// What binding found, for a message that names the path looked at.
struct ZynmountBinding {
    char path[MAX_PATH + 1];     // the file looked at; "" when the program's directory was unknown
    DWORD error;                 // why it is not bound; 0 once bound
    const char *missing_export;  // the export the file lacks; null when none is missing
};

// Loads and binds the library, once per process; later calls answer as the
// first did. 1 when both exports are bound. binding may be null.
int bind_zynmount(ZynmountBinding *binding);

// One line that says why the library cannot be used and where it was
// looked for.
void zynmount_failure_text(const ZynmountBinding &binding, char *text, size_t size);

// ZYNMOUNT_filesystem_mount, binding first if need be. Without the library:
// 0, with the local path emptied and *message (when not null) at the text
// of zynmount_failure_text, valid until the next call.
int zynmount_filesystem_mount(const char *node, const char *path, char *local_path,
                              const char **message);

// ZYNMOUNT_unmount_all; without the library nothing was mounted, and
// nothing is done.
void zynmount_unmount_all();
