/*
 * Swaps the message box pointer in the shared table of system calls for a function that records
 * each box, and later puts the pointer back and replays the records. shown_by does two jobs: it
 * holds the pointer to put back, and being non-null it marks that boxes are being kept. A call to
 * show_deferred_boxes without defer_boxes before it therefore does nothing.
 */
#include "app/deferred_boxes.h"

#include <windows.h>

#include "common/system_calls.h"
#include "common/text_copy.h"

namespace {

// The longest box of that time is the missing jobvex.dll's, with every
// directory looked in.
const size_t BOX_TEXT_SIZE = 4096;
const size_t BOX_CAPTION_SIZE = 64;

struct KeptBox {
    char text[BOX_TEXT_SIZE];
    char caption[BOX_CAPTION_SIZE];
    bool has_caption;
    UINT flags;
};

KeptBox kept[MAX_DEFERRED_BOXES];
int kept_count = 0;
int(WINAPI *shown_by)(HWND, LPCSTR, LPCSTR, UINT) = nullptr;

int WINAPI keep_box(HWND, LPCSTR text, LPCSTR caption, UINT flags)
{
    // A box past the eighth is not recorded, yet its caller still gets IDOK.
    if (kept_count < MAX_DEFERRED_BOXES) {
        KeptBox &box = kept[kept_count++];
        copy_text(box.text, sizeof box.text, text);
        box.has_caption = caption != nullptr;
        copy_text(box.caption, sizeof box.caption, caption);
        box.flags = flags;
    }
    return IDOK;
}

}  // namespace

void defer_boxes()
{
    // A second call must not store keep_box itself in shown_by, or the real call would be lost.
    if (shown_by != nullptr)
        return;
    shown_by = system_calls.message_box;
    kept_count = 0;
    system_calls.message_box = keep_box;
}

void show_deferred_boxes()
{
    if (shown_by == nullptr)
        return;
    // Put back before the loop, which would otherwise keep the boxes again instead of showing
    // them.
    system_calls.message_box = shown_by;
    shown_by = nullptr;
    int count = kept_count;
    kept_count = 0;
    for (int i = 0; i < count; i++)
        system_calls.message_box(nullptr, kept[i].text,
                                 kept[i].has_caption ? kept[i].caption : nullptr, kept[i].flags);
}
