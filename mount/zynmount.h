// The exports of zynmount.dll: connecting a network drive for a directory on
// another machine, and disconnecting what this process connected.
#pragma once

// The library's own sources and the static build that tests link define
// ZYNMOUNT_STATIC; zynmount.def names the exports of the DLL.
#ifdef ZYNMOUNT_STATIC
#define ZYNMOUNT_API extern "C"
#else
#define ZYNMOUNT_API extern "C" __declspec(dllimport)
#endif

// 1 with the local path of the directory in local_path (up to 1023
// characters); 0 with *message (when message is not null) pointing at the
// library's text of the failure, valid until the next call.
ZYNMOUNT_API int __cdecl ZYNMOUNT_filesystem_mount(const char *node, const char *path,
                                                   char *local_path, const char **message);

// Disconnects every drive that ZYNMOUNT_filesystem_mount connected.
ZYNMOUNT_API void __cdecl ZYNMOUNT_unmount_all(void);
