// Stand-in for the suite's forms library: its ordinal 333 shows a warning
// box with the title and the message it is given. Never part of the product.
#include <windows.h>

extern "C" int __cdecl velmora2_warning_box(int, int, int, const char *title, int, const char *,
                                            double, const char *text, int, const char *, double,
                                            int, int)
{
    MessageBoxA(nullptr, text != nullptr ? text : "", title != nullptr ? title : "WARNING",
                MB_OK | MB_ICONWARNING);
    return 0;
}
