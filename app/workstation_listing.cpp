#include "app/workstation_listing.h"

#include <windows.h>

#include <cstdio>

#include "app/queue_state.h"
#include "app/report_fields.h"
#include "batch/jobvex_binding.h"
#include "batch/queue_discovery.h"
#include "batch/queue_key.h"
#include "batch/queue_record.h"
#include "products/product_installed.h"
#include "store/config_state.h"
#include "store/project_mount.h"
#include "store/queue_list_file.h"
#include "store/queue_list_snapshot.h"
#include "common/error_text.h"

const char LISTING_HEADER[] =
    "product\tinstalled\tqueue\texists\tkind\tdestination\tqueue.lst node\tstate";

namespace {

const size_t PHRASE_SIZE = DESCRIPTION_TEXT_SIZE + 700;

// What the batch service says of one existing queue: its kind and where it
// sends its jobs ("local" for a batch queue), and the same for the state.
void describe_existing(const char *queue, const char **kind, char *destination, size_t size,
                       QueueSeen *seen)
{
    QueueDescription description = {};
    LONG status = 0;
    int found = describe_queue(queue, &description, &status);
    *kind = "unknown";
    if (found == QUEUE_NOT_KNOWN) {
        char reason[600];
        status_text(status, reason, sizeof reason);
        snprintf(destination, size, "unknown: the batch service could not describe it (%s)",
                 reason);
        return;
    }
    if (found == QUEUE_DESTINATION_UNKNOWN) {
        snprintf(destination, size, "unknown: %s", description.unknown_reason);
        return;
    }
    seen->known = 1;
    if (description.kind == QUEUE_KIND_BATCH) {
        *kind = "batch";
        seen->batch = 1;
        snprintf(destination, size, "local");
        return;
    }
    *kind = "pipe";
    snprintf(seen->node, sizeof seen->node, "%s", description.node);
    snprintf(destination, size, "%s", description.entry);
}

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

// The lines of one product's queues, added to the listing without their
// state, and what the product has and asks for; answers how many queues
// the batch service was asked about.
int product_lines(int index, WorkstationListing *listing, ProductQueues *product,
                  int line_slots[MAX_LISTING_LINES][2])
{
    const ProductEntry &entry = ProductCatalogue[index];
    int32_t overwrite[MAX_QUEUE_SLOTS] = {};
    transfer_queue_config(CONFIG_LOAD, entry.code, product->wanted, overwrite);
    bool file_read = queue_list_seen.found == QUEUE_LIST_READ;
    product->installed = product_installed(entry.code) ? 1 : 0;
    int asked = 0;
    for (int k = 1; k < entry.entry_count && listing->count < MAX_LISTING_LINES; k++) {
        const char *queue = entry.queue_names[k];
        const char *kind = EMPTY_FIELD;
        char destination[PHRASE_SIZE] = "";
        QueueSeen &seen = product->seen[k];
        seen.exists = queue_key_exists(queue);
        if (seen.exists) {
            describe_existing(queue, &kind, destination, sizeof destination, &seen);
            asked++;
        }
        const char *wanted = product->wanted[k];
        const char *node = !file_read ? EMPTY_FIELD : wanted[0] != '\0' ? wanted : "local";

        line_slots[listing->count][0] = index;
        line_slots[listing->count][1] = k;
        char *line = listing->lines[listing->count++];
        line[0] = '\0';
        append_field(line, LISTING_LINE_SIZE, entry.display_name);
        append_field(line, LISTING_LINE_SIZE, product->installed ? "yes" : "no");
        append_field(line, LISTING_LINE_SIZE, queue);
        append_field(line, LISTING_LINE_SIZE, seen.exists ? "yes" : "no");
        append_field(line, LISTING_LINE_SIZE, kind);
        append_field(line, LISTING_LINE_SIZE, destination);
        append_field(line, LISTING_LINE_SIZE, node);
    }
    return asked;
}

// The batch service's library is bound at its first call. With no queue
// yet nothing has called it, and -list must still say whether it can be
// used: one query, which changes nothing, binds it.
void try_batch_library()
{
    QueueDescription description;
    describe_queue(ProductCatalogue[0].queue_names[1], &description, nullptr);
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
        products[i] = ProductQueues{};
        asked += product_lines(i, listing, &products[i], line_slots);
    }
    if (service_present && asked == 0)
        try_batch_library();

    // Without queue.lst's nodes (the file unreadable, the project
    // unreachable) no existing queue can be said to be as it asks.
    int nodes_known = queue_list_seen.found != QUEUE_LIST_UNREADABLE;
    static QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS];
    judge_queues(products, nodes_known, states);
    for (int line = 3; line < listing->count; line++)
        append_field(listing->lines[line], LISTING_LINE_SIZE,
                     queue_state_word(states[line_slots[line][0]][line_slots[line][1]]));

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
