// The creation pass's work: a list of requests, each one queue of one
// product and what to do with it, run in their order (batch/creation_pass.h).
// The dialog's pass makes its list from the selected products and
// queue_config (batch/creation_walk.h); the windowless runs make theirs from
// what they judged of the workstation's queues. Replacements that an
// earlier run left unfinished are finished before any list is made
// (batch/replacement_recovery.h), so that what a list is made from already
// sees what they left.
#pragma once

#include <cstddef>

#include "common/product_catalogue.h"

enum RequestAction {
    REQUEST_CREATE,          // made when absent; left untouched when it exists by then
    REQUEST_REPLACE,         // removed and made anew when it exists; made when absent
    REQUEST_PUT_IN_SERVICE,  // enabled (22) and started (8), nothing else
    REQUEST_LEAVE,           // no call at all; the reason says why
};

// Why a queue is left as it is.
enum LeaveReason {
    LEAVE_NO_REASON,
    // There is no queue.lst to give the queue's node.
    LEAVE_NO_QUEUE_LIST,
    // queue.lst does not name the queue's product.
    LEAVE_PRODUCT_NOT_NAMED,
    // The queue's destination cannot be had.
    LEAVE_DESTINATION_UNKNOWN,
    // A shared queue that its products ask for differently: it is as the
    // first of them asks, and stays so until they agree.
    LEAVE_NODES_IN_CONFLICT,
};

// The most products that share one queue.
const int MAX_QUEUE_SHARERS = 3;

// The products that have a shared queue, by product index in the walk's
// order, and the node each gives it ("" for a local queue).
struct QueueConflict {
    int count;
    int index[MAX_QUEUE_SHARERS];
    char node[MAX_QUEUE_SHARERS][NODE_NAME_SIZE];
};

const size_t REQUEST_DETAIL_SIZE = 2000;

struct QueueRequest {
    ProductCode product;  // whose appearance of the queue does the work
    const char *queue;    // the catalogue's name
    // What it is to become: a pipe queue to node, or a local batch queue ("").
    char node[NODE_NAME_SIZE];
    RequestAction action;
    // REQUEST_LEAVE, and REQUEST_PUT_IN_SERVICE of a queue that is otherwise
    // left as it is: why; detail says it in words.
    LeaveReason reason;
    char detail[REQUEST_DETAIL_SIZE];
    // REQUEST_PUT_IN_SERVICE: what kept it out ("disabled", "stopped", ...).
    const char *out_of_service;
    // A shared queue whose products ask for different nodes: they, the first
    // of them the one whose node the request follows; count 0 otherwise.
    QueueConflict conflict;
};

// As many as the walk has queue appearances (31), and more.
const int MAX_WORK_REQUESTS = 40;

struct WorkList {
    int count;
    QueueRequest requests[MAX_WORK_REQUESTS];
};

// Adds a request at the end of the list, its reason none; answers it, or
// null when the list is full.
QueueRequest *add_request(WorkList *list, ProductCode code, const char *queue, const char *node,
                          RequestAction action);
