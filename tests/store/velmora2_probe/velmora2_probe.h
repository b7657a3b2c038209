// What the velmora2 probe kept of the last call of its ordinal 333.
#pragma once

struct ProbeCall {
    int calls;
    int numbers[7];  // the seven integer arguments, in order
    char title[64];
    char title_font[64];
    double title_size;
    char text[1024];
    char text_font[64];
    double text_size;
};

typedef const ProbeCall *(__cdecl *ProbeLastCall)();
