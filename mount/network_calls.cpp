/*
 * Forwards the network provider's functions to addresses looked up by name at run time. Each
 * wrapper asks bound_call for its function, and network_call loads the library at the first such
 * request and reuses the handle afterwards. A wrapper that gets no address returns NO_NETWORK, so
 * callers handle a missing library like any other failed status.
 */
#include "mount/network_calls.h"

namespace {

const char NETWORK_LIBRARY[] = "mpr.dll";

// Without the library every call answers as a machine without a network.
const DWORD NO_NETWORK = ERROR_NO_NETWORK;

HMODULE network_library = nullptr;
bool network_library_tried = false;

// The named call of mpr.dll, loaded from the system directory only (never
// from the program's or the current directory); null when it is missing.
FARPROC network_call(const char *name)
{
    if (!network_library_tried) {
        // Set before the load is tried, so a failed load is not repeated: later requests find the
        // null handle and return null at once.
        network_library_tried = true;
        network_library = LoadLibraryExA(NETWORK_LIBRARY, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    return network_library != nullptr ? GetProcAddress(network_library, name) : nullptr;
}

template <typename Call> Call bound_call(const char *name)
{
    // The step through void (*)() marks the change of function type as deliberate, since some
    // compilers warn about a direct cast from FARPROC.
    return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(network_call(name)));
}

}  // namespace

DWORD WINAPI network_open_enum(DWORD scope, DWORD type, DWORD usage, LPNETRESOURCEA container,
                               LPHANDLE enumeration)
{
    // decltype only takes the type of the declaration and does not refer to the function itself,
    // so this line needs no import of it at link time.
    auto call = bound_call<decltype(&WNetOpenEnumA)>("WNetOpenEnumA");
    return call != nullptr ? call(scope, type, usage, container, enumeration) : NO_NETWORK;
}

DWORD WINAPI network_enum_resource(HANDLE enumeration, LPDWORD count, LPVOID buffer,
                                   LPDWORD buffer_size)
{
    auto call = bound_call<decltype(&WNetEnumResourceA)>("WNetEnumResourceA");
    return call != nullptr ? call(enumeration, count, buffer, buffer_size) : NO_NETWORK;
}

DWORD WINAPI network_close_enum(HANDLE enumeration)
{
    auto call = bound_call<decltype(&WNetCloseEnum)>("WNetCloseEnum");
    return call != nullptr ? call(enumeration) : NO_NETWORK;
}

DWORD WINAPI network_add_connection2(LPNETRESOURCEA resource, LPCSTR password, LPCSTR user,
                                     DWORD flags)
{
    auto call = bound_call<decltype(&WNetAddConnection2A)>("WNetAddConnection2A");
    return call != nullptr ? call(resource, password, user, flags) : NO_NETWORK;
}

DWORD WINAPI network_cancel_connection2(LPCSTR name, DWORD flags, BOOL force)
{
    auto call = bound_call<decltype(&WNetCancelConnection2A)>("WNetCancelConnection2A");
    return call != nullptr ? call(name, flags, force) : NO_NETWORK;
}

DWORD WINAPI network_get_last_error(LPDWORD error, LPSTR error_text, DWORD error_size,
                                    LPSTR provider, DWORD provider_size)
{
    // When the function is missing, error and both texts stay as the caller left them, so they
    // must hold usable values before the call.
    auto call = bound_call<decltype(&WNetGetLastErrorA)>("WNetGetLastErrorA");
    return call != nullptr ? call(error, error_text, error_size, provider, provider_size)
                           : NO_NETWORK;
}
