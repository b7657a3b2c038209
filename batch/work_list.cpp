#include "batch/work_list.h"

#include "common/text_copy.h"

QueueRequest *add_request(WorkList *list, ProductCode code, const char *queue, const char *node,
                          RequestAction action)
{
    if (list->count >= MAX_WORK_REQUESTS)
        return nullptr;
    QueueRequest *request = &list->requests[list->count++];
    *request = QueueRequest{};
    request->product = code;
    request->queue = queue;
    copy_text(request->node, sizeof request->node, node);
    request->action = action;
    return request;
}
