// Which products the workstation still has to get queues for: installed,
// and lacking at least one of their queues. The dialog enables exactly
// these at start-up; quiet mode and -apply ask the same question before
// any window is made.
#pragma once

#include "common/product_catalogue.h"

// 1 when the product of this index (0 to 11) is installed and at least one
// of its queue keys does not open; 0 otherwise.
int product_lacks_queues(int product);

// lacking[i] := product_lacks_queues(i) for every product index; answers
// how many products lack queues.
int products_lacking_queues(int lacking[PRODUCT_COUNT]);

// Keeps an answer of products_lacking_queues made before the dialog, so that
// the dialog's start-up uses it instead of asking every product again.
void keep_products_lacking_queues(const int lacking[PRODUCT_COUNT]);

// 1 with lacking filled from the kept answer, which is used up: later
// start-ups ask afresh. 0, lacking untouched, when none is kept.
int take_kept_products_lacking_queues(int lacking[PRODUCT_COUNT]);
