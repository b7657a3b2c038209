// The example queue.lst of the tests: ZY_Clash all on serverA, ZY_Design
// split over serverA and serverB, ZY_Draw on serverB but ZYplot local.
#pragma once

#include <string>

#include "store/config_state.h"

// Path of the example file, CR LF line ends, as the product writes it.
std::string example_queue_list_path();
// The example's bytes with "\n" line ends.
std::string example_queue_list_lf();
// Puts the example's nodes into queue_config (after a reset).
void store_example_nodes();
// The node the example gives a slot.
const char *example_node(ProductCode code, int slot);
