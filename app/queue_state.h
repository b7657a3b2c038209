// Whether a queue of the workstation is as the project's queue.lst asks: the
// state column of -list, and what decides which queues a run that brings
// the workstation in line replaces.
#pragma once

#include <cstddef>

#include "batch/work_list.h"
#include "common/product_catalogue.h"
#include "store/config_state.h"

enum QueueState {
    QUEUE_STATE_OK,              // exists, of the kind and to the node asked for, in service
    QUEUE_STATE_MISSING,         // its queue key does not open
    QUEUE_STATE_DIFFERS,         // another kind, or a pipe queue to another node
    QUEUE_STATE_UNKNOWN,         // its destination, or the node asked for, cannot be had
    QUEUE_STATE_NOT_INSTALLED,   // its product is not installed: nothing is asked
    QUEUE_STATE_OUT_OF_SERVICE,  // as asked, or not asked, but disabled or stopped
    QUEUE_STATE_UNNAMED,         // a pipe queue of a product queue.lst does not name
    QUEUE_STATE_CONFLICT,        // shared, and queue.lst gives it two nodes under two products
};

const size_t SEEN_DESTINATION_SIZE = 1800;

// What the workstation has of one queue.
struct QueueSeen {
    int exists;                 // its queue key opens
    int known;                  // the batch service described it and its destination
    int batch;                  // a local batch queue; else a pipe queue to node
    char node[NODE_NAME_SIZE];  // "NODE" or "\\NODE", as its destination gives it
    // The service said it takes no jobs (disabled) or runs none (stopped);
    // a queue whose description does not say counts as in service.
    int disabled;
    int stopped;
    // "local" for a batch queue, a pipe queue's destination, or "unknown:
    // <why>" when the batch service could not say; empty when it is missing.
    char destination[SEEN_DESTINATION_SIZE];
};

// One product of the catalogue: whether it is installed, whether queue.lst
// names it (store/config_state.h), the node queue.lst gives each of its
// slots ("" for a local queue, and for every slot of a product it does not
// name), and what each of its queues is.
struct ProductQueues {
    int installed;
    int named;
    NodeSlots wanted;
    QueueSeen seen[MAX_QUEUE_SLOTS];
};

// Whether queue.lst's nodes could be had: read, or truly no file there.
enum QueueListNodes {
    NODES_NOT_KNOWN,  // the file unreadable, the project unreachable
    NODES_KNOWN,
};

// The state of one queue against the node wanted for it. Without queue.lst's
// nodes (NODES_NOT_KNOWN) an existing queue cannot be judged. named is 0 when
// queue.lst does not name the queue's product: a local queue is then as
// the file's format means, a pipe queue unnamed, since nothing in the file
// asks for it to change. A queue that differs from what is asked is
// "differs" whether in service or not (its replacement is put in service);
// one that does not, but is disabled or stopped, is "out of service". The
// two destination forms of a node are the same node, and node names are
// compared without regard to case, as Windows compares machine names.
QueueState queue_state(const QueueSeen &seen, const char *wanted, QueueListNodes nodes, int named);

// Which products are installed, by product index: those that take part in
// the first-appearance rule of the walk (batch/creation_walk.h).
void installed_products(const ProductQueues products[PRODUCT_COUNT], int installed[PRODUCT_COUNT]);

// The state of every queue of every product, by product index and slot. A
// queue that several installed products share is judged once, against the
// node of the first of them that the creation pass reaches, since that one
// creates it; the others show the same state. When queue.lst gives it
// different nodes under two of them (queue_conflict), its state is
// "conflict" under each, whatever it is against the first one's node.
void judge_queues(const ProductQueues products[PRODUCT_COUNT], QueueListNodes nodes,
                  QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS]);

// The installed products that queue.lst names and that have a shared queue
// go into conflict (batch/work_list.h), in the order the creation pass
// reaches them. True when two of them ask for different queues: one a local
// queue and the other a pipe queue, or pipe queues to two machines
// (compared as queue_state compares them). conflict is filled either way.
bool queue_conflict(const ProductQueues products[PRODUCT_COUNT], const char *queue,
                    QueueConflict *conflict);

// "ZY_Clash local, ZY_Projec SRV2": each product of the conflict and its
// node.
void format_conflict(const QueueConflict &conflict, char *text, size_t size);

// "ok", "missing", "differs", "unknown", "out of service", "unnamed",
// "conflict" or "-".
const char *queue_state_word(QueueState state);

// What keeps a queue out of service: "disabled", "stopped" or "disabled and
// stopped"; "" when it is in service.
const char *out_of_service_words(const QueueSeen &seen);
