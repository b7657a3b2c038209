// The network provider's calls that zynmount makes, reaching mpr.dll only
// at the first of them: a project on a local disk never needs the library,
// and loading it would be part of every start.
#pragma once

#include <windows.h>

#include <winnetwk.h>

DWORD WINAPI network_open_enum(DWORD scope, DWORD type, DWORD usage, LPNETRESOURCEA container,
                               LPHANDLE enumeration);
DWORD WINAPI network_enum_resource(HANDLE enumeration, LPDWORD count, LPVOID buffer,
                                   LPDWORD buffer_size);
DWORD WINAPI network_close_enum(HANDLE enumeration);
DWORD WINAPI network_add_connection2(LPNETRESOURCEA resource, LPCSTR password, LPCSTR user,
                                     DWORD flags);
DWORD WINAPI network_cancel_connection2(LPCSTR name, DWORD flags, BOOL force);
DWORD WINAPI network_get_last_error(LPDWORD error, LPSTR error_text, DWORD error_size,
                                    LPSTR provider, DWORD provider_size);
