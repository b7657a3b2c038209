#include "batch/queue_discovery.h"

#include <cstdio>
#include <cstring>

#include "batch/answer_block.h"
#include "batch/answer_place.h"
#include "batch/destination_parse.h"
#include "batch/jobvex_binding.h"
#include "batch/queue_key.h"
#include "batch/queue_record.h"
#include "common/text_copy.h"

namespace {

const LONG INFO_LEVEL = 2;
const LONG STATUS_BUFFER_TOO_SMALL = ERROR_INSUFFICIENT_BUFFER;

// A text of the answer into a description buffer; false when it does not
// fit, since nothing is kept cut.
bool take_text(const unsigned char *block, const AnswerText &text, char *buffer, size_t size)
{
    buffer[0] = '\0';
    if (!text.present)
        return true;
    // The terminator needs a byte as well, so a 1024-byte buffer takes a text of 1023 characters
    // and refuses one of 1024. An absent text has already left as an empty string, which counts as
    // success.
    if (text.length >= size)
        return false;
    memcpy(buffer, block + text.offset, text.length);
    buffer[text.length] = '\0';
    return true;
}

// A state word the service may leave out: only its two values count.
int32_t state_given(int32_t word)
{
    return word == SWITCH_ON || word == SWITCH_OFF ? word : SWITCH_NOT_GIVEN;
}

// Returns the result code so that read_description can record the reason and leave in one
// statement. The node is emptied so that no caller reads an unset one.
int destination_unknown(QueueDescription *description, const char *reason)
{
    description->node[0] = '\0';
    copy_text(description->unknown_reason, sizeof description->unknown_reason, reason);
    return QUEUE_DESTINATION_UNKNOWN;
}

int read_description(const unsigned char *block, size_t size, QueueDescription *description)
{
    AnswerBlock answer;
    // The block's address goes along as a 32-bit number because the answer's text pointers are
    // 32-bit words, while take_text works with offsets from the start of the block.
    if (!read_answer_block(block, size, (uint32_t)(uintptr_t)block, &answer))
        return destination_unknown(description,
                                   "the batch service's description of it is malformed");
    // From here on the numbers and states are filled in even if a later text fails; after a
    // malformed block they stay unset.
    description->kind = answer.kind;
    description->setting = answer.setting;
    description->fixed_setting = answer.fixed_setting;
    description->enabled_state = state_given(answer.enabled_state);
    description->started_state = state_given(answer.started_state);
    description->has_text_field = answer.text_field.present;
    description->has_entry_name = answer.entry_name.present;
    if (!take_text(block, answer.text_field, description->text_field,
                   sizeof description->text_field) ||
        !take_text(block, answer.entry, description->entry, sizeof description->entry) ||
        !take_text(block, answer.entry_name, description->entry_name,
                   sizeof description->entry_name))
        return destination_unknown(description,
                                   "the batch service's description of it is too long to keep");
    bool batch = answer.kind == QUEUE_KIND_BATCH;
    if (!answer.entry.present || description->entry[0] == '\0')
        return destination_unknown(description, batch ? "its description names no interpreter"
                                                      : "its description names no destination");
    description->node[0] = '\0';
    // A batch queue's entry is an interpreter, so it is not parsed for a node and the empty node
    // is its proper answer.
    if (batch)
        return QUEUE_DESCRIBED;
    if (!node_from_destination(description->entry, description->node, sizeof description->node)) {
        char reason[sizeof description->unknown_reason];
        // The fixed words need less than the 96 bytes that unknown_reason has beyond a description
        // text, so even an entry of 1023 characters is quoted whole.
        snprintf(reason, sizeof reason,
                 "its destination \"%s\" names no node of at most %d characters",
                 description->entry, NODE_NAME_SIZE - 1);
        return destination_unknown(description, reason);
    }
    return QUEUE_DESCRIBED;
}

}  // namespace

int product_has_any_queue(ProductCode code)
{
    const ProductEntry *entry = product_entry(code);
    if (entry == nullptr)
        return 0;
    // Queue names start at index 1 and entry_count includes slot 0: a count of 3 means two queues,
    // at 1 and 2.
    for (int k = 1; k < entry->entry_count; k++) {
        if (queue_key_exists(entry->queue_names[k]))
            return 1;
    }
    return 0;
}

int product_has_all_queues(ProductCode code)
{
    const ProductEntry *entry = product_entry(code);
    // Without the count test a product with no queues would skip the loop and be reported as
    // having them all.
    if (entry == nullptr || entry->entry_count < 2)
        return 0;
    for (int k = 1; k < entry->entry_count; k++) {
        if (!queue_key_exists(entry->queue_names[k]))
            return 0;
    }
    return 1;
}

int describe_queue(const char *queue, QueueDescription *description, LONG *status)
{
    LONG own_status;
    status = answer_place(status, &own_status);
    DWORD needed = 0;
    *status = jobvex_calls.query(queue, INFO_LEVEL, nullptr, 0, &needed);
    if (*status != STATUS_BUFFER_TOO_SMALL)
        return QUEUE_NOT_KNOWN;
    void *block = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, needed > 0 ? needed : 1);
    if (block == nullptr) {
        *status = ERROR_NOT_ENOUGH_MEMORY;
        return QUEUE_NOT_KNOWN;
    }
    DWORD size = needed;
    *status = jobvex_calls.query(queue, INFO_LEVEL, block, size, &needed);
    if (*status != 0) {
        LocalFree(block);
        return QUEUE_NOT_KNOWN;
    }
    int found = read_description(static_cast<const unsigned char *>(block), size, description);
    LocalFree(block);
    return found;
}

int queue_info(const char *queue, char *node, size_t node_size)
{
    QueueDescription description;
    int found = describe_queue(queue, &description, nullptr);
    if (found == QUEUE_NOT_KNOWN)
        return 0;
    if (found == QUEUE_DESTINATION_UNKNOWN || !copy_text(node, node_size, description.node)) {
        copy_text(node, node_size, "");
        return QUEUE_DESTINATION_UNKNOWN;
    }
    return 1;
}
