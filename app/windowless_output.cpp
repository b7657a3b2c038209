#include "app/windowless_output.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "common/system_calls.h"

namespace {

HANDLE table_handle = INVALID_HANDLE_VALUE;
HANDLE message_handle = INVALID_HANDLE_VALUE;
bool console_tried = false;
bool console_attached = false;

// The caption MessageBoxA shows for a null one.
const char DEFAULT_CAPTION[] = "Error";

bool handle_redirected(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD type = GetFileType(handle);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR;
}

// A handle on the console of the program that started trellis, attached to
// once; INVALID_HANDLE_VALUE when it has none.
HANDLE parent_console()
{
    if (!console_tried) {
        console_tried = true;
        console_attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    }
    if (!console_attached)
        return INVALID_HANDLE_VALUE;
    return CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

// The route of one standard handle, kept as a handle of its own.
HANDLE route_of(DWORD which, OutputRoute *route)
{
    HANDLE handle = GetStdHandle(which);
    HANDLE copy = INVALID_HANDLE_VALUE;
    if (handle_redirected(handle) &&
        DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, FALSE,
                        DUPLICATE_SAME_ACCESS)) {
        *route = OUTPUT_REDIRECTED;
        return copy;
    }
    copy = parent_console();
    *route = copy != INVALID_HANDLE_VALUE ? OUTPUT_CONSOLE : OUTPUT_NONE;
    return copy;
}

// The runtime's standard output, and the process's standard output handle
// that zynmount.dll writes to, both pointed at the messages (or at nothing),
// so that what the program prints as a batch job never lands in the table.
void print_to_messages()
{
    fflush(stdout);
    if (freopen("NUL", "w", stdout) == nullptr)
        return;
    SetStdHandle(STD_OUTPUT_HANDLE,
                 message_handle != INVALID_HANDLE_VALUE ? message_handle : nullptr);
    HANDLE copy = INVALID_HANDLE_VALUE;
    if (message_handle == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), message_handle, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return;
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_WRONLY | _O_TEXT);
    if (descriptor < 0) {
        CloseHandle(copy);
        return;
    }
    _dup2(descriptor, _fileno(stdout));
    _close(descriptor);
}

// Writes text with each line end as CR LF, as the runtime's text mode does.
void write_text(HANDLE handle, const char *text)
{
    if (handle == INVALID_HANDLE_VALUE || text == nullptr)
        return;
    char buffer[1024];
    size_t length = 0;
    for (;; text++) {
        if (*text == '\0' || length + 2 >= sizeof buffer) {
            DWORD written = 0;
            if (length > 0)
                WriteFile(handle, buffer, (DWORD)length, &written, nullptr);
            length = 0;
            if (*text == '\0')
                return;
        }
        if (*text == '\n')
            buffer[length++] = '\r';
        buffer[length++] = *text;
    }
}

}  // namespace

int standard_output_redirected()
{
    return handle_redirected(GetStdHandle(STD_OUTPUT_HANDLE)) ? 1 : 0;
}

OutputRoute open_windowless_output()
{
    OutputRoute table_route = OUTPUT_NONE;
    OutputRoute message_route = OUTPUT_NONE;
    table_handle = route_of(STD_OUTPUT_HANDLE, &table_route);
    message_handle = route_of(STD_ERROR_HANDLE, &message_route);
    print_to_messages();
    system_calls.message_box = output_message_box;
    _putenv("ENVIRONMENT=BATCH");
    SetEnvironmentVariableA("ENVIRONMENT", "BATCH");
    return table_route;
}

void output_text(const char *text)
{
    write_text(table_handle, text);
}

void output_message(const char *text)
{
    // What the program printed on the way comes before this line.
    fflush(stdout);
    write_text(message_handle, text);
}

int WINAPI output_message_box(HWND, LPCSTR text, LPCSTR caption, UINT flags)
{
    output_message(caption != nullptr ? caption : DEFAULT_CAPTION);
    output_message(": ");
    output_message(text);
    output_message("\n");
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
