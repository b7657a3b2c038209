#include "mount/system_text.h"

#include "common/text_copy.h"
#include "mount/mount_calls.h"

void system_error_text(DWORD code, char *text, size_t size)
{
    char *system_text = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                  nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                  (LPSTR)&system_text, 0, nullptr);
    copy_text(text, size, length != 0 ? system_text : "");
    if (system_text != nullptr)
        LocalFree(system_text);
}

void provider_error_text(char *error_text, char *provider)
{
    DWORD code = 0;
    error_text[0] = '\0';
    provider[0] = '\0';
    if (mount_calls.wnet_get_last_error(&code, error_text, 256, provider, 256) != NO_ERROR) {
        error_text[0] = '\0';
        provider[0] = '\0';
    }
    error_text[255] = '\0';
    provider[255] = '\0';
}
