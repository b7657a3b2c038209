/*
 * Writes one event about a save of queue.lst, built from the save record, and nothing when no save
 * took place. The event names the file with its size and checksum, then gives each changed
 * product's nodes before and after. describe_product_nodes words one side of such a line, in a
 * short form when all its queues go to the same place.
 */
#include "app/queue_list_save_event.h"

#include <cstdio>
#include <cstring>

#include "app/event_log.h"
#include "app/run_stamp_text.h"
#include "common/product_catalogue.h"
#include "common/text_copy.h"
#include "store/queue_list_save_record.h"

namespace {

const size_t SAVE_LINE_SIZE = 2600;

// A save writes every product's section: each product is named after it.
const int NAMED_ONCE_SAVED = 1;

void append_text(char *text, size_t size, size_t *used, const char *part)
{
    // The length is measured after the copy, so used grows by what really went in, not by the
    // part's full length.
    copy_text(text + *used, size - *used, part);
    *used += strlen(text + *used);
}

}  // namespace

void describe_product_nodes(int index, int named, const NodeSlots nodes, char *text, size_t size)
{
    if (size == 0)
        return;
    text[0] = '\0';
    if (!named) {
        copy_text(text, size, "not named (no line in queue.lst)");
        return;
    }
    const ProductEntry &entry = ProductCatalogue[index];
    // Slots from 2 up are compared with slot 1; slot 0 is not looked at. With an entry_count of 2
    // the loop does not run, and the single queue gets the short form.
    bool same = true;
    for (int k = 2; k < entry.entry_count; k++)
        same = same && strcmp(nodes[k], nodes[1]) == 0;
    if (same) {
        if (nodes[1][0] == '\0')
            copy_text(text, size, "every queue local");
        else
            snprintf(text, size, "every queue to %s", nodes[1]);
        return;
    }
    size_t used = 0;
    for (int k = 1; k < entry.entry_count; k++) {
        char part[80];
        // A local queue's node is empty, so the last %s adds nothing: queues A and B with the
        // nodes N1 and "" give "A to N1, B local".
        snprintf(part, sizeof part, "%s%s %s%s", k > 1 ? ", " : "", entry.queue_names[k],
                 nodes[k][0] != '\0' ? "to " : "local", nodes[k]);
        append_text(text, size, &used, part);
    }
}

void write_queue_list_save_event()
{
    const QueueListSaveRecord &record = queue_list_save_record;
    if (!record.saved)
        return;
    // The file's line, one line per product, and the one that may stand
    // between them.
    static char text[1 + PRODUCT_COUNT][SAVE_LINE_SIZE];
    const char *lines[2 + PRODUCT_COUNT];
    int count = 0;
    snprintf(text[count], SAVE_LINE_SIZE,
             "queue.lst was saved from the dialog: %s, %u bytes, CRC-32 %08lX", record.path,
             (unsigned)record.size, (unsigned long)crc32_of(record.bytes, record.size));
    lines[count] = text[count];
    count++;
    if (!record.read)
        lines[count++] =
            "trellis had read no queue.lst there when it started (there was none, "
            "or it could not be read).";
    // This is 1, or 2 when the note above was added; if count still equals it after the loop, no
    // product had changed.
    int first_product = count;
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        if (!queue_list_product_changed(i))
            continue;
        char before[SAVE_LINE_SIZE / 2];
        char after[SAVE_LINE_SIZE / 2];
        describe_product_nodes(i, record.named_before[i], record.nodes_before[i], before,
                               sizeof before);
        describe_product_nodes(i, NAMED_ONCE_SAVED, record.nodes_after[i], after, sizeof after);
        // Product i has its own buffer, text[1 + i], because lines holds only pointers and the
        // texts must all last until the event is written.
        char *line = text[1 + i];
        snprintf(line, SAVE_LINE_SIZE, "%s: %s -> %s", ProductCatalogue[i].display_name, before,
                 after);
        lines[count++] = line;
    }
    if (count == first_product)
        lines[count++] = "No product's nodes changed.";
    write_run_event(EVENT_QUEUE_LIST_SAVED, lines, count);
}
