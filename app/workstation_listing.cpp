#include "app/workstation_listing.h"

#include <windows.h>

#include <cstdio>

#include "app/queue_state.h"
#include "app/report_fields.h"
#include "app/workstation_queues.h"
#include "batch/jobvex_binding.h"
#include "store/config_state.h"
#include "store/queue_list_file.h"
#include "store/queue_list_snapshot.h"

const char LISTING_HEADER[] =
    "product\tinstalled\tqueue\texists\tkind\tdestination\tqueue.lst node\tstate";

namespace {

const char *queue_list_state(QueueListFound found)
{
    switch (found) {
    case QUEUE_LIST_READ:
        return "read";
    case QUEUE_LIST_ABSENT:
        return "absent";
    default:
        return "unreadable";
    }
}

void queue_list_line(char *line, size_t size)
{
    line[0] = '\0';
    append_field(line, size, "queue.lst");
    append_field(line, size, queue_list_state(queue_list_seen.found));
    append_field(line, size, queue_list_seen.path);
    char unknown[QUEUE_LIST_REASON_SIZE + 100];
    snprintf(unknown, sizeof unknown, "where queue.lst is cannot be known: %s",
             queue_list_seen.reason);
    append_field(line, size,
                 queue_list_seen.found == QUEUE_LIST_READ     ? EMPTY_FIELD
                 : queue_list_seen.found == QUEUE_LIST_ABSENT ? "no file at that path"
                 : queue_list_seen.location_unknown           ? unknown
                                                              : queue_list_seen.reason);
}

// "batch", "pipe", "unknown" (the batch service could not say) or "-".
const char *kind_word(const QueueSeen &seen)
{
    if (!seen.exists)
        return EMPTY_FIELD;
    if (!seen.known)
        return "unknown";
    return seen.batch ? "batch" : "pipe";
}

// The lines of one product's queues, added to the listing without their
// state, from what was gathered of them.
void product_lines(int index, const ProductQueues &product, WorkstationListing *listing,
                   int line_slots[MAX_LISTING_LINES][2])
{
    const ProductEntry &entry = ProductCatalogue[index];
    for (int k = 1; k < entry.entry_count && listing->count < MAX_LISTING_LINES; k++) {
        const QueueSeen &seen = product.seen[k];
        const char *wanted = product.wanted[k];
        // A product that no queue.lst read names is given no node at all.
        const char *node = !product.named ? EMPTY_FIELD : wanted[0] != '\0' ? wanted : "local";

        line_slots[listing->count][0] = index;
        line_slots[listing->count][1] = k;
        char *line = listing->lines[listing->count++];
        line[0] = '\0';
        append_field(line, LISTING_LINE_SIZE, entry.display_name);
        append_field(line, LISTING_LINE_SIZE, product.installed ? "yes" : "no");
        append_field(line, LISTING_LINE_SIZE, entry.queue_names[k]);
        append_field(line, LISTING_LINE_SIZE, seen.exists ? "yes" : "no");
        append_field(line, LISTING_LINE_SIZE, kind_word(seen));
        append_field(line, LISTING_LINE_SIZE, seen.destination);
        append_field(line, LISTING_LINE_SIZE, node);
    }
}

}  // namespace

int list_workstation(int service_present, WorkstationListing *listing)
{
    read_queue_list();
    // The first two lines are known only once every queue was asked about.
    listing->count = 2;
    snprintf(listing->lines[listing->count++], LISTING_LINE_SIZE, "%s", LISTING_HEADER);
    static ProductQueues products[PRODUCT_COUNT];
    static int line_slots[MAX_LISTING_LINES][2];
    int asked = 0;
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        asked += gather_product_queues(i, &products[i]);
        product_lines(i, products[i], listing, line_slots);
    }
    // With no queue yet nothing has called the batch service's library, and
    // -list must still say whether it can be used.
    if (service_present && asked == 0)
        jobvex_usable();

    // Without queue.lst's nodes (the file unreadable, the project
    // unreachable) no existing queue can be said to be as it asks.
    int nodes_known = queue_list_seen.found != QUEUE_LIST_UNREADABLE;
    static QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS];
    judge_queues(products, nodes_known, states);
    for (int line = 3; line < listing->count; line++) {
        int index = line_slots[line][0];
        int slot = line_slots[line][1];
        QueueState state = states[index][slot];
        char word[64];
        if (state == QUEUE_STATE_OUT_OF_SERVICE)
            snprintf(word, sizeof word, "%s: %s", queue_state_word(state),
                     out_of_service_words(products[index].seen[slot]));
        else
            snprintf(word, sizeof word, "%s", queue_state_word(state));
        append_field(listing->lines[line], LISTING_LINE_SIZE, word);
    }

    int usable = !jobvex_unusable();
    char *service = listing->lines[0];
    service[0] = '\0';
    append_field(service, LISTING_LINE_SIZE, "service");
    append_field(service, LISTING_LINE_SIZE,
                 !service_present ? "absent"
                 : usable         ? "present"
                                  : "unusable");
    queue_list_line(listing->lines[1], LISTING_LINE_SIZE);
    return usable;
}
