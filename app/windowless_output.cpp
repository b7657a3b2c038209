/*
 * Picks one route for a windowless run's text and sends its output through it.
 * open_windowless_output sets the route and puts output_message_box in place of the real box, so
 * warnings raised elsewhere through system_calls reach output_text too. Before that call the route
 * is OUTPUT_NONE and text is dropped.
 */
#include "app/windowless_output.h"

#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "common/system_calls.h"

namespace {

OutputRoute route = OUTPUT_NONE;

// The caption MessageBoxA shows for a null one.
const char DEFAULT_CAPTION[] = "Error";

// The runtime's stdout on the parent's console, and the process's standard
// output handle with it, so that zynmount.dll writes there too.
bool attach_parent_console()
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    // On failure the console stays attached, but the route becomes OUTPUT_NONE.
    if (freopen("CONOUT$", "w", stdout) == nullptr)
        return false;
    intptr_t handle = _get_osfhandle(_fileno(stdout));
    if (handle != -1)
        SetStdHandle(STD_OUTPUT_HANDLE, (HANDLE)handle);
    return true;
}

}  // namespace

int standard_output_redirected()
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE)
        return 0;
    DWORD type = GetFileType(output);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR;
}

OutputRoute open_windowless_output()
{
    if (standard_output_redirected())
        route = OUTPUT_REDIRECTED;
    else if (attach_parent_console())
        route = OUTPUT_CONSOLE;
    else
        route = OUTPUT_NONE;
    system_calls.message_box = output_message_box;
    // _putenv sets the copy that getenv reads, the next call the process's own block.
    _putenv("ENVIRONMENT=BATCH");
    SetEnvironmentVariableA("ENVIRONMENT", "BATCH");
    return route;
}

void output_text(const char *text)
{
    if (route == OUTPUT_NONE || text == nullptr)
        return;
    fputs(text, stdout);
    fflush(stdout);
}

int WINAPI output_message_box(HWND, LPCSTR text, LPCSTR caption, UINT flags)
{
    output_text(caption != nullptr ? caption : DEFAULT_CAPTION);
    output_text(": ");
    output_text(text);
    output_text("\n");
    // The mask drops the icon and modality bits: MB_YESNO | MB_ICONWARNING is 0x34, and 0x34 &
    // 0x0F leaves 4, MB_YESNO.
    switch (flags & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDNO;
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}
