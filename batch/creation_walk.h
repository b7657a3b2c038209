// The walk of the creation pass: the order in which it visits the products,
// which appearance of a shared queue does its work, and the work list that
// the dialog's choice makes of it.
#pragma once

#include "batch/work_list.h"
#include "common/product_catalogue.h"

const int CREATION_STEP_COUNT = 12;

// The order in which the pass visits the products: ZY_Shell first, ZYN2D
// last. Each product's key and queues in slot order are those of its
// catalogue entry.
extern const ProductCode CREATION_WALK[CREATION_STEP_COUNT];

// How many queues the walk meets under all its products: a shared queue
// once under each product that has it.
const int WALK_APPEARANCE_COUNT = 31;

// One queue of one product: the product's index in the catalogue and the
// queue's slot in it.
struct QueueAppearance {
    int index;
    int slot;
};

// The first product of the walk among those taking part (by product index)
// that has the queue, and its slot there: the appearance that creates or
// replaces the queue, since the pass reaches it before the others. False
// when no product taking part has it.
bool first_appearance(const int taking_part[PRODUCT_COUNT], const char *queue,
                      QueueAppearance *first);

// Every queue of the products taking part once, at its first appearance, in
// the walk's order; answers how many.
int first_appearances(const int taking_part[PRODUCT_COUNT],
                      QueueAppearance appearances[WALK_APPEARANCE_COUNT]);

// The dialog's work: every appearance of a queue under a product that is
// selected (its product flag 1) and installed (its product key opens), in
// the walk's order, with the node queue_config gives its slot; replaced
// when its overwrite flag is 1, otherwise created (and so left untouched
// when it exists). Whether it exists is for the pass to test when it
// reaches it: an earlier appearance may just have made it.
void selection_work_list(WorkList *list);
