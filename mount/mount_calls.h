// The calls of zynmount.dll that tests replace: those that reach another
// machine, the network, the drive letters, a person or the clock.
// Everything else (the local registry, the environment) is called directly.
// Initialised to the real calls.
#pragma once

#include <windows.h>

#include <winnetwk.h>

struct MountCalls {
    LONG(WINAPI *reg_connect_registry)(LPCSTR machine, HKEY key, PHKEY result);
    DWORD(WINAPI *wnet_open_enum)
    (DWORD scope, DWORD type, DWORD usage, LPNETRESOURCEA container, LPHANDLE enumeration);
    DWORD(WINAPI *wnet_enum_resource)
    (HANDLE enumeration, LPDWORD count, LPVOID buffer, LPDWORD buffer_size);
    DWORD(WINAPI *wnet_close_enum)(HANDLE enumeration);
    DWORD(WINAPI *wnet_add_connection2)
    (LPNETRESOURCEA resource, LPCSTR password, LPCSTR user, DWORD flags);
    DWORD(WINAPI *wnet_cancel_connection2)(LPCSTR name, DWORD flags, BOOL force);
    DWORD(WINAPI *wnet_get_last_error)
    (LPDWORD error, LPSTR error_text, DWORD error_size, LPSTR provider, DWORD provider_size);
    BOOL(WINAPI *get_computer_name)(LPSTR name, LPDWORD size);
    DWORD(WINAPI *get_logical_drives)(void);
    UINT(WINAPI *get_drive_type)(LPCSTR root);
    void(WINAPI *sleep)(DWORD milliseconds);
    int(WINAPI *message_box)(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
    int (*close_descriptor)(int descriptor);
};

extern MountCalls mount_calls;

// Puts every entry back to the real call.
void restore_mount_calls();
