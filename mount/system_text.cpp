/*
 * Fetches the provider's last error as two terminated strings, both empty when the call fails.
 */
#include "mount/system_text.h"

#include "mount/mount_calls.h"

void provider_error_text(char *error_text, char *provider)
{
    DWORD code = 0;
    error_text[0] = '\0';
    provider[0] = '\0';
    if (mount_calls.wnet_get_last_error(&code, error_text, 256, provider, 256) != NO_ERROR) {
        error_text[0] = '\0';
        provider[0] = '\0';
    }
    // Keeps both texts terminated whatever the provider wrote.
    error_text[255] = '\0';
    provider[255] = '\0';
}
