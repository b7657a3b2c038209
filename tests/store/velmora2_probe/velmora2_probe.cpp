// A velmora2.dll for tests: its ordinal 333 shows nothing and keeps the
// arguments of the last call, which probe_last_call hands to the test.
#include "tests/store/velmora2_probe/velmora2_probe.h"

#include <cstdio>

namespace {

ProbeCall last_call;

void keep(char *dst, size_t size, const char *src)
{
    snprintf(dst, size, "%s", src != nullptr ? src : "(null)");
}

}  // namespace

extern "C" int __cdecl probe_warning_box(int a, int b, int c, const char *title, int d,
                                         const char *title_font, double title_size,
                                         const char *text, int e, const char *text_font,
                                         double text_size, int f, int g)
{
    last_call.calls++;
    int numbers[] = {a, b, c, d, e, f, g};
    for (int i = 0; i < 7; i++)
        last_call.numbers[i] = numbers[i];
    keep(last_call.title, sizeof last_call.title, title);
    keep(last_call.title_font, sizeof last_call.title_font, title_font);
    keep(last_call.text, sizeof last_call.text, text);
    keep(last_call.text_font, sizeof last_call.text_font, text_font);
    last_call.title_size = title_size;
    last_call.text_size = text_size;
    return 0;
}

extern "C" const ProbeCall *__cdecl probe_last_call()
{
    return &last_call;
}
