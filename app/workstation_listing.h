// The report of -list: what the workstation has, product by product and
// queue by queue, beside what the project's queue.lst asks for. Reading it
// changes nothing: queue.lst is only read, the batch service only asked.
//
// Tab-separated lines (app/report_fields.h), in this order:
//   service    present | absent | unusable
//   queue.lst  read | absent | unreadable   <full path>   <why not read, or ->
//   product  installed  queue  exists  kind  destination  queue.lst node  state
//   then one line per queue of each product, in the dialog's product order,
//   its node "-" for a product queue.lst does not name, its state that of
//   app/queue_state.h ("out of service: disabled", ": stopped" or
//   ": disabled and stopped" saying which).
#pragma once

#include <cstddef>

#include "common/product_catalogue.h"

// The header line, then the queues of the twelve products (31 in all).
const int LISTING_QUEUE_LINES = 31;
const int MAX_LISTING_LINES = 3 + LISTING_QUEUE_LINES;
const size_t LISTING_LINE_SIZE = 2600;

extern const char LISTING_HEADER[];

struct WorkstationListing {
    int count;
    char lines[MAX_LISTING_LINES][LISTING_LINE_SIZE];
};

// Reads queue.lst and asks about every queue of every product; service_present
// is whether the batch service's key opened; with it, the batch service's
// library is always tried. Answers 1 when the library could be used (or the
// service is absent), 0 when it could not.
int list_workstation(int service_present, WorkstationListing *listing);
