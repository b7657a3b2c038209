#include "app/workstation_listing.h"

#include <windows.h>

#include <cstdio>

#include "app/report_fields.h"
#include "batch/jobvex_binding.h"
#include "batch/queue_discovery.h"
#include "batch/queue_key.h"
#include "batch/queue_record.h"
#include "products/product_installed.h"
#include "store/config_state.h"
#include "store/queue_list_file.h"
#include "store/queue_list_snapshot.h"
#include "common/error_text.h"

const char LISTING_HEADER[] =
    "product\tinstalled\tqueue\texists\tkind\tdestination\tqueue.lst node";

namespace {

const size_t PHRASE_SIZE = DESCRIPTION_TEXT_SIZE + 700;

// What the batch service says of one existing queue: its kind and where it
// sends its jobs ("local" for a batch queue).
void describe_existing(const char *queue, const char **kind, char *destination, size_t size)
{
    QueueDescription description = {};
    LONG status = 0;
    int found = describe_queue(queue, &description, &status);
    *kind = "unknown";
    if (found == QUEUE_NOT_KNOWN) {
        char reason[512];
        error_text((DWORD)status, reason, sizeof reason);
        snprintf(destination, size,
                 "unknown: the batch service could not describe it (status %ld: %s)",
                 (long)status, reason);
        return;
    }
    if (found == QUEUE_DESTINATION_UNKNOWN) {
        snprintf(destination, size, "unknown: %s", description.unknown_reason);
        return;
    }
    if (description.kind == QUEUE_KIND_BATCH) {
        *kind = "batch";
        snprintf(destination, size, "local");
        return;
    }
    *kind = "pipe";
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

// The lines of one product's queues, added to the listing.
void product_lines(const ProductEntry &entry, WorkstationListing *listing)
{
    NodeSlots nodes = {};
    int32_t overwrite[MAX_QUEUE_SLOTS] = {};
    transfer_queue_config(CONFIG_LOAD, entry.code, nodes, overwrite);
    bool file_read = queue_list_seen.found == QUEUE_LIST_READ;
    const char *installed = product_installed(entry.code) ? "yes" : "no";
    for (int k = 1; k < entry.entry_count && listing->count < MAX_LISTING_LINES; k++) {
        const char *queue = entry.queue_names[k];
        const char *kind = EMPTY_FIELD;
        char destination[PHRASE_SIZE] = "";
        int exists = queue_key_exists(queue);
        if (exists)
            describe_existing(queue, &kind, destination, sizeof destination);
        const char *node = !file_read ? EMPTY_FIELD : nodes[k][0] != '\0' ? nodes[k] : "local";

        char *line = listing->lines[listing->count++];
        line[0] = '\0';
        append_field(line, LISTING_LINE_SIZE, entry.display_name);
        append_field(line, LISTING_LINE_SIZE, installed);
        append_field(line, LISTING_LINE_SIZE, queue);
        append_field(line, LISTING_LINE_SIZE, exists ? "yes" : "no");
        append_field(line, LISTING_LINE_SIZE, kind);
        append_field(line, LISTING_LINE_SIZE, destination);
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
    for (const ProductEntry &entry : ProductCatalogue)
        product_lines(entry, listing);

    int usable = !jobvex_unusable();
    char *service = listing->lines[0];
    service[0] = '\0';
    append_field(service, LISTING_LINE_SIZE, "service");
    append_field(service, LISTING_LINE_SIZE,
                 !service_present ? "absent" : usable ? "present" : "unusable");
    queue_list_line(listing->lines[1], LISTING_LINE_SIZE);
    return usable;
}
