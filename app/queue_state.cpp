#include "app/queue_state.h"

#include <cstdio>
#include <cstring>

#include "batch/creation_walk.h"
#include "batch/destination_parse.h"
#include "common/text_compare.h"
#include "common/text_copy.h"

namespace {

bool same_machine(const char *a, const char *b)
{
    // Both names are reduced to the machine first, so that \\NODE1 and node1 compare equal.
    const char *machine_a = machine_of_node(a);
    const char *machine_b = machine_of_node(b);
    return same_nocase(machine_a, strlen(machine_a), machine_b, strlen(machine_b)) == 1;
}

// Two nodes of queue.lst ask for the same queue: both none (local), or
// both the same machine.
bool same_queue_asked(const char *a, const char *b)
{
    bool pipe_a = machine_of_node(a)[0] != '\0';
    bool pipe_b = machine_of_node(b)[0] != '\0';
    return pipe_a == pipe_b && (!pipe_a || same_machine(a, b));
}

}  // namespace

QueueState queue_state(const QueueSeen &seen, const char *wanted, QueueListNodes nodes, int named)
{
    if (!seen.exists)
        return QUEUE_STATE_MISSING;
    if (!seen.known || nodes == NODES_NOT_KNOWN)
        return QUEUE_STATE_UNKNOWN;
    if (!named)
        wanted = "";
    bool wants_pipe = machine_of_node(wanted)[0] != '\0';
    bool differs = seen.batch ? wants_pipe : !wants_pipe || !same_machine(seen.node, wanted);
    if (differs && named)
        return QUEUE_STATE_DIFFERS;
    if (seen.disabled || seen.stopped)
        return QUEUE_STATE_OUT_OF_SERVICE;
    return differs ? QUEUE_STATE_UNNAMED : QUEUE_STATE_OK;
}

void installed_products(const ProductQueues products[PRODUCT_COUNT], int installed[PRODUCT_COUNT])
{
    for (int i = 0; i < PRODUCT_COUNT; i++)
        installed[i] = products[i].installed;
}

void judge_queues(const ProductQueues products[PRODUCT_COUNT], QueueListNodes nodes,
                  QueueState states[PRODUCT_COUNT][MAX_QUEUE_SLOTS])
{
    int installed[PRODUCT_COUNT];
    installed_products(products, installed);
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        const ProductEntry &entry = ProductCatalogue[i];
        for (int k = 0; k < MAX_QUEUE_SLOTS; k++)
            states[i][k] = QUEUE_STATE_NOT_INSTALLED;
        if (!products[i].installed)
            continue;
        for (int k = 1; k < entry.entry_count; k++) {
            QueueAppearance first = {i, k};
            first_appearance(installed, entry.queue_names[k], &first);
            const ProductQueues &judged = products[first.index];
            states[i][k] = queue_state(judged.seen[first.slot], judged.wanted[first.slot], nodes,
                                       judged.named);
            QueueConflict conflict;
            if (nodes == NODES_KNOWN && queue_conflict(products, entry.queue_names[k], &conflict))
                states[i][k] = QUEUE_STATE_CONFLICT;
        }
    }
}

bool queue_conflict(const ProductQueues products[PRODUCT_COUNT], const char *queue,
                    QueueConflict *conflict)
{
    *conflict = QueueConflict{};
    bool differs = false;
    for (ProductCode code : CREATION_WALK) {
        int i = product_index(code);
        if (i < 0 || !products[i].installed || !products[i].named)
            continue;
        const ProductEntry &entry = ProductCatalogue[i];
        for (int k = 1; k < entry.entry_count && conflict->count < MAX_QUEUE_SHARERS; k++) {
            if (strcmp(entry.queue_names[k], queue) != 0)
                continue;
            const char *node = products[i].wanted[k];
            if (conflict->count > 0 && !same_queue_asked(conflict->node[0], node))
                differs = true;
            conflict->index[conflict->count] = i;
            copy_text(conflict->node[conflict->count], NODE_NAME_SIZE, node);
            conflict->count++;
        }
    }
    return differs;
}

void format_conflict(const QueueConflict &conflict, char *text, size_t size)
{
    size_t used = 0;
    if (size > 0)
        text[0] = '\0';
    for (int i = 0; i < conflict.count && used < size; i++) {
        const char *node = conflict.node[i][0] != '\0' ? conflict.node[i] : "local";
        int n = snprintf(text + used, size - used, "%s%s %s", i > 0 ? ", " : "",
                         ProductCatalogue[conflict.index[i]].display_name, node);
        if (n < 0)
            return;
        used += (size_t)n;
    }
}

const char *queue_state_word(QueueState state)
{
    switch (state) {
    case QUEUE_STATE_OK:
        return "ok";
    case QUEUE_STATE_MISSING:
        return "missing";
    case QUEUE_STATE_DIFFERS:
        return "differs";
    case QUEUE_STATE_UNKNOWN:
        return "unknown";
    case QUEUE_STATE_OUT_OF_SERVICE:
        return "out of service";
    case QUEUE_STATE_UNNAMED:
        return "unnamed";
    case QUEUE_STATE_CONFLICT:
        return "conflict";
    default:
        return "-";
    }
}

const char *out_of_service_words(const QueueSeen &seen)
{
    if (seen.disabled && seen.stopped)
        return "disabled and stopped";
    if (seen.disabled)
        return "disabled";
    return seen.stopped ? "stopped" : "";
}
