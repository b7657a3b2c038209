// The text of queue.lst as the writer produces it from queue_config: twelve
// sections, each with its node line and the queue lines of the queues whose
// node differs from the product's. Free of windows.h.
#pragma once

#include <cstddef>

#include "common/product_catalogue.h"

// Room for the largest content: every slot of every product a different
// node of 19 characters.
const int QUEUE_LIST_CONTENT_SIZE = 4096;

// The products in the order of their sections in the file.
extern const ProductCode QUEUE_LIST_SECTION_ORDER[];

// Writes the content into buffer with "\n" line ends; returns its length,
// or -1 when it does not fit.
int format_queue_list(char *buffer, size_t size);
