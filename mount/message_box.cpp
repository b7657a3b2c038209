/*
 * Looks up MessageBoxA once per process and keeps the result, found or not; each box then goes
 * through that pointer or, when it is null, to standard output.
 */
#include "mount/message_box.h"

#include <cstdio>

namespace {

typedef int(WINAPI *MessageBoxCall)(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);

MessageBoxCall message_box_call()
{
    static bool tried = false;
    static MessageBoxCall call = nullptr;
    if (!tried) {
        // Set before the outcome is known, so a failed load is not tried again.
        tried = true;
        // Never freed, as the kept pointer needs the module loaded.
        HMODULE user32 = LoadLibraryExA("user32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (user32 != nullptr)
            call = reinterpret_cast<MessageBoxCall>(
                reinterpret_cast<void (*)()>(GetProcAddress(user32, "MessageBoxA")));
    }
    return call;
}

}  // namespace

int WINAPI show_message_box(HWND owner, LPCSTR text, LPCSTR caption, UINT flags)
{
    MessageBoxCall call = message_box_call();
    if (call != nullptr)
        return call(owner, text, caption, flags);
    printf("\n%s: %s\n\n", caption != nullptr ? caption : "Error", text);
    fflush(stdout);
    return IDOK;
}
