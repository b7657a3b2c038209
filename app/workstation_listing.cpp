#include "app/workstation_listing.h"

#include <windows.h>

#include <cstdio>

#include "app/queue_state.h"
#include "app/report_fields.h"
#include "app/workstation_queues.h"
#include "batch/creation_walk.h"
#include "batch/jobvex_binding.h"
#include "common/text_copy.h"
#include "store/config_state.h"
#include "store/queue_list_file.h"
#include "store/queue_list_snapshot.h"

const char LISTING_HEADER[] =
    "product\tinstalled\tqueue\texists\tkind\tdestination\tqueue.lst node\tstate";

namespace {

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

// The state field: its word, and what out of service or a conflict was.
void state_words(const ProductQueues products[PRODUCT_COUNT], int index, int slot, QueueState state,
                 char *word, size_t size)
{
    const char *queue = ProductCatalogue[index].queue_names[slot];
    QueueConflict conflict;
    int installed[PRODUCT_COUNT];
    installed_products(products, installed);
    QueueAppearance first = {index, slot};
    if (state == QUEUE_STATE_OUT_OF_SERVICE) {
        first_appearance(installed, queue, &first);
        snprintf(word, size, "%s: %s", queue_state_word(state),
                 out_of_service_words(products[first.index].seen[first.slot]));
    } else if (state == QUEUE_STATE_CONFLICT && queue_conflict(products, queue, &conflict)) {
        first_appearance(installed, queue, &first);
        const ProductQueues &product = products[first.index];
        QueueState against_first = queue_state(product.seen[first.slot], product.wanted[first.slot],
                                               NODES_KNOWN, product.named);
        char nodes[200];
        format_conflict(conflict, nodes, sizeof nodes);
        snprintf(word, size, "%s: %s (by %s's node: %s)", queue_state_word(state), nodes,
                 ProductCatalogue[first.index].display_name, queue_state_word(against_first));
    } else {
        copy_text(word, size, queue_state_word(state));
    }
}

// Each queue of the installed products counted once, by its state.
void summary_line(const ProductQueues products[PRODUCT_COUNT],
                  const QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS], char *line, size_t size)
{
    const QueueState counted[] = {
        QUEUE_STATE_OK,      QUEUE_STATE_MISSING, QUEUE_STATE_DIFFERS,  QUEUE_STATE_OUT_OF_SERVICE,
        QUEUE_STATE_UNNAMED, QUEUE_STATE_UNKNOWN, QUEUE_STATE_CONFLICT,
    };
    int counts[sizeof counted / sizeof counted[0]] = {};
    int installed[PRODUCT_COUNT];
    installed_products(products, installed);
    QueueAppearance appearances[WALK_APPEARANCE_COUNT];
    int total = first_appearances(installed, appearances);
    for (int i = 0; i < total; i++) {
        QueueState state = states[appearances[i].index][appearances[i].slot];
        for (size_t c = 0; c < sizeof counted / sizeof counted[0]; c++)
            counts[c] += state == counted[c];
    }
    int used = snprintf(line, size, "summary: %d queues of the installed products", total);
    for (size_t c = 0; c < sizeof counted / sizeof counted[0] && used >= 0 && (size_t)used < size;
         c++)
        used += snprintf(line + used, size - used, "%s %d %s", c == 0 ? ":" : ",", counts[c],
                         queue_state_word(counted[c]));
}

}  // namespace

int list_workstation(int service_present, WorkstationListing *listing)
{
    read_queue_list();
    listing->count = 0;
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
    QueueListNodes nodes =
        queue_list_seen.found != QUEUE_LIST_UNREADABLE ? NODES_KNOWN : NODES_NOT_KNOWN;
    static QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS];
    judge_queues(products, nodes, states);
    for (int line = 0; line < listing->count; line++) {
        int index = line_slots[line][0];
        int slot = line_slots[line][1];
        char word[400];
        state_words(products, index, slot, states[index][slot], word, sizeof word);
        append_field(listing->lines[line], LISTING_LINE_SIZE, word);
    }
    summary_line(products, states, listing->summary, sizeof listing->summary);
    return !jobvex_unusable();
}
