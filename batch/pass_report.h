// What the creation pass did, queue by queue: one record per request of its
// work list, at the request's index, kept for the run's callers (the
// end-of-pass box, the unattended runs' lines), and the lines of the
// creations and replacements that were not done as asked, shown once at its
// end in a message box, or on standard output in a batch job.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "batch/queue_discovery.h"
#include "batch/queue_operations.h"
#include "common/product_catalogue.h"

// More than the walk has queue appearances (31), so every queue finds room.
const int MAX_REPORT_LINES = 40;
const int MAX_PASS_OUTCOMES = 40;
const size_t REPORT_LINE_SIZE = 2600;
const size_t OUTCOME_QUEUE_SIZE = 32;

const char PASS_REPORT_HEADING[] = "These queues were not created as asked:";

enum QueueOutcome {
    QUEUE_CREATED,         // it was absent and was made as asked
    QUEUE_REPLACED,        // it was removed and made anew as asked
    QUEUE_UNTOUCHED,       // it exists and was not to be replaced: no call
    QUEUE_NOT_REPLACED,    // to be replaced, but nothing was called: reason
    QUEUE_LEFT_IN_PLACE,   // its removal was refused (status); put back in service
    QUEUE_NOT_CREATED,     // it was absent and its creation was refused (status)
    QUEUE_RESTORED,        // its new form was refused (status); the old one made again
    QUEUE_LOST,            // its new form (status) and the old one (restore_status) refused
    QUEUE_PUT_IN_SERVICE,  // only to be put in service: the calls are in service
    QUEUE_LEFT,            // to be left: no call
};

struct PassOutcome {
    ProductCode product;  // the product whose request this is
    char queue[OUTCOME_QUEUE_SIZE];
    QueueOutcome result;  // what became of the queue
    // What was asked: a pipe queue to node, or a local batch queue ("").
    char node[NODE_NAME_SIZE];
    // The service's refusal the outcome names; for QUEUE_NOT_REPLACED only
    // when has_status is 1.
    LONG status;
    int has_status;
    LONG restore_status;
    // Enabling and starting the queue made (created, replaced, restored),
    // left in place or only to be put in service.
    ServiceStateCalls service;
    // What the purge (6) on the way to the removal answered (left in place:
    // 0 means the waiting jobs are gone although the queue stays).
    LONG purge_status;
    // The old queue as the service described it (replaced, left in place,
    // restored, lost): its kind, destination or interpreter entry, and
    // whether the description gave its enabled and started state.
    int32_t old_kind;
    char old_entry[DESCRIPTION_TEXT_SIZE];
    int old_state_known;
    // QUEUE_NOT_REPLACED: why, as a phrase.
    char reason[DESCRIPTION_TEXT_SIZE + 96];
};

// Forgets every record and line; the pass starts with this.
void clear_pass_report();

// Keeps the record (the first MAX_PASS_OUTCOMES of a pass) and, when it
// belongs in the end-of-pass report, its line.
void add_pass_outcome(const PassOutcome &outcome);

int pass_outcome_count();
// The record by index in the order the pass made them; null out of range.
const PassOutcome *pass_outcome(int index);

// 1 when the record belongs in the end-of-pass report: a creation or
// replacement not done as asked, or done but not put in service. A queue
// left, or only to be put in service, is told by its run's own line.
int outcome_reported(const PassOutcome &outcome);

// What the old queue of the record was, so that an administrator can make
// it again by hand: "a local batch queue (<entry>)" or "a pipe queue to
// <destination>".
void format_old_queue(const PassOutcome &outcome, char *text, size_t size);

// What enabling and starting a queue came to: "enabled and started",
// "not enabled (status 5: ...) and started"; a call not made reads as the
// state it left, "disabled" or "stopped".
void format_service_calls(const ServiceStateCalls &service, char *text, size_t size);

// What became of the queue, without its name: "created.", "could not be
// created (status 5: ...).", ... (cut to size). Every text of a queue that
// was removed, or purged on the way to a refused removal, says what became
// of the jobs waiting in it.
void format_outcome_words(const PassOutcome &outcome, char *what, size_t size);

// The report's line of the record, "<queue>: <what>" (cut to size).
void format_outcome(const PassOutcome &outcome, char *line, size_t size);

// The lines of the reported records in their order, formatted when they
// were added.
int pass_report_count();
const char *pass_report_line(int index);

// Nothing when no line was added; otherwise the heading and one line per
// queue, in a box with the warning icon and no owner window, or on standard
// output when batch_job is 1 (the program runs as a batch job).
void show_pass_report(int batch_job);
