// The report of -list: what the workstation has, product by product and
// queue by queue, beside what the project's queue.lst asks for. Reading it
// changes nothing: queue.lst is only read, the batch service only asked.
//
// Tab-separated rows (app/report_fields.h), after the computer and the run's
// time that begin every row (app/run_stamp.h):
//   product  installed  queue  exists  kind  destination  queue.lst node  state
// one row per queue of each product, in the dialog's product order, its node
// "-" for a product queue.lst does not name, its state that of
// app/queue_state.h ("out of service: disabled", ": stopped" or ": disabled
// and stopped" saying which; "conflict: ZY_Clash local, ZY_Projec SRV2 (by
// ZY_Clash's node: ok)" naming the products and their nodes, and the state
// against the node of the first the creation pass reaches).
#pragma once

#include <cstddef>

#include "common/product_catalogue.h"

// The queues of the twelve products.
const int LISTING_QUEUE_LINES = 31;
const int MAX_LISTING_LINES = LISTING_QUEUE_LINES;
const size_t LISTING_LINE_SIZE = 2600;

extern const char LISTING_HEADER[];

struct WorkstationListing {
    int count;
    char lines[MAX_LISTING_LINES][LISTING_LINE_SIZE];
    // "summary: 14 queues of the installed products: 10 ok, 2 missing, ...",
    // each queue counted once.
    char summary[LISTING_LINE_SIZE];
};

// Reads queue.lst and asks about every queue of every product; service_present
// is whether the batch service's key opened; with it, the batch service's
// library is always tried. Answers 1 when the library could be used (or the
// service is absent), 0 when it could not.
int list_workstation(int service_present, WorkstationListing *listing);
