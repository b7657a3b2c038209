#include "store/queue_list_save_record.h"

#include <cstring>

#include "common/text_copy.h"

QueueListSaveRecord queue_list_save_record;

namespace {

void copy_nodes(NodeSlots nodes[PRODUCT_COUNT])
{
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        int32_t overwrite[MAX_QUEUE_SLOTS] = {};
        transfer_queue_config(CONFIG_LOAD, ProductCatalogue[i].code, nodes[i], overwrite);
    }
}

}  // namespace

void keep_queue_list_read(int read)
{
    QueueListSaveRecord &record = queue_list_save_record;
    record.read = read ? 1 : 0;
    copy_nodes(record.nodes_before);
    for (int i = 0; i < PRODUCT_COUNT; i++)
        record.named_before[i] = read ? queue_list_named[i] : 0;
}

void record_queue_list_saved(const char *path)
{
    QueueListSaveRecord &record = queue_list_save_record;
    record.saved = 1;
    copy_text(record.path, sizeof record.path, path);
    copy_nodes(record.nodes_after);
    static char content[QUEUE_LIST_CONTENT_SIZE];
    int length = format_queue_list(content, sizeof content);
    record.size = 0;
    for (int i = 0; i < length && record.size + 2 <= sizeof record.bytes; i++) {
        if (content[i] == '\n')
            record.bytes[record.size++] = '\r';
        record.bytes[record.size++] = content[i];
    }
}

int queue_list_product_changed(int index)
{
    const QueueListSaveRecord &record = queue_list_save_record;
    if (index < 0 || index >= PRODUCT_COUNT)
        return 0;
    if (!record.named_before[index])
        return 1;
    const ProductEntry &entry = ProductCatalogue[index];
    for (int k = 1; k < entry.entry_count; k++) {
        if (strcmp(record.nodes_before[index][k], record.nodes_after[index][k]) != 0)
            return 1;
    }
    return 0;
}
