// What the workstation has of every product's queues beside what queue.lst
// asks, gathered once for -list's report and for the choice of the queues
// to replace that -sync makes and -check shows, so that they always judge
// a queue alike.
#pragma once

#include "app/queue_state.h"

// Fills seen for one queue: whether its key opens and, when it does, what
// the batch service says of it (one query, which changes nothing).
void see_queue(const char *queue, QueueSeen *seen);

// The product of this index: installed or not, the nodes queue_config holds
// for it and whether queue.lst names it (once read), and each of its queues
// as seen. Answers how many queues the batch service was asked about.
int gather_product_queues(int index, ProductQueues *product);
