#include "batch/replacement_journal.h"

#include <cstdio>
#include <cstring>

#include "batch/destination_parse.h"
#include "batch/queue_record.h"
#include "common/product_catalogue.h"
#include "common/registry_key.h"
#include "common/text_copy.h"

namespace {

// The record's values. "Complete" is written last: a record without it was
// cut short while it was written, before the queue was touched.
const char COMPLETE_VALUE[] = "Complete";
const char NEW_NODE_VALUE[] = "New Node";
const char NEW_INTERPRETER_VALUE[] = "New Interpreter";
const char OLD_KIND_VALUE[] = "Old Kind";
const char OLD_SETTING_VALUE[] = "Old Setting";
const char OLD_FIXED_SETTING_VALUE[] = "Old Fixed Setting";
const char OLD_ENABLED_VALUE[] = "Old Enabled";
const char OLD_STARTED_VALUE[] = "Old Started";
const char OLD_ENTRY_VALUE[] = "Old Entry";
// Words 9 and 17: left out when the service's description had none.
const char OLD_DESCRIPTION_VALUE[] = "Old Description";
const char OLD_ENTRY_NAME_VALUE[] = "Old Entry Name";

const size_t RECORD_PATH_SIZE = sizeof REPLACEMENTS_KEY + RECORD_QUEUE_SIZE + 2;

// The catalogue's spelling of a queue name, or null when no product has it.
const char *catalogue_queue(const char *name)
{
    for (const ProductEntry &product : ProductCatalogue) {
        int slot = queue_slot_in(&product, name, strlen(name));
        if (slot > 0)
            return product.queue_names[slot];
    }
    return nullptr;
}

bool record_path(const char *queue, char *path, size_t size)
{
    if (catalogue_queue(queue) == nullptr)
        return false;
    int length = snprintf(path, size, "%s\\%s", REPLACEMENTS_KEY, queue);
    return length > 0 && (size_t)length < size;
}

LONG set_dword(HKEY key, const char *name, int32_t value)
{
    DWORD word = (DWORD)value;
    return RegSetValueExA(key, name, 0, REG_DWORD, (const BYTE *)&word, sizeof word);
}

LONG set_text(HKEY key, const char *name, const char *text)
{
    return RegSetValueExA(key, name, 0, REG_SZ, (const BYTE *)text, (DWORD)strlen(text) + 1);
}

LONG write_values(HKEY key, const ReplacementRecord &record)
{
    const QueueDescription &old = record.old;
    LONG status = set_text(key, NEW_NODE_VALUE, record.node);
    if (status == ERROR_SUCCESS)
        status = set_text(key, NEW_INTERPRETER_VALUE, record.node[0] == '\0' ? record.entry : "");
    if (status == ERROR_SUCCESS)
        status = set_dword(key, OLD_KIND_VALUE, old.kind);
    if (status == ERROR_SUCCESS)
        status = set_dword(key, OLD_SETTING_VALUE, old.setting);
    if (status == ERROR_SUCCESS)
        status = set_dword(key, OLD_FIXED_SETTING_VALUE, old.fixed_setting);
    if (status == ERROR_SUCCESS)
        status = set_dword(key, OLD_ENABLED_VALUE, old.enabled_state);
    if (status == ERROR_SUCCESS)
        status = set_dword(key, OLD_STARTED_VALUE, old.started_state);
    if (status == ERROR_SUCCESS)
        status = set_text(key, OLD_ENTRY_VALUE, old.entry);
    if (status == ERROR_SUCCESS && old.has_text_field)
        status = set_text(key, OLD_DESCRIPTION_VALUE, old.text_field);
    if (status == ERROR_SUCCESS && old.has_entry_name)
        status = set_text(key, OLD_ENTRY_NAME_VALUE, old.entry_name);
    if (status == ERROR_SUCCESS)
        status = set_dword(key, COMPLETE_VALUE, 1);
    return status;
}

// A value of the record, and why it could not be read when it could not.
bool get_dword(HKEY key, const char *name, int32_t *value, char *why, size_t why_size)
{
    DWORD word = 0;
    DWORD size = sizeof word;
    if (RegGetValueA(key, nullptr, name, RRF_RT_REG_DWORD, nullptr, &word, &size) !=
        ERROR_SUCCESS) {
        snprintf(why, why_size, "its value \"%s\" is missing or not a number", name);
        return false;
    }
    *value = (int32_t)word;
    return true;
}

// A text of the record: *present false when it is not there (which only
// the optional texts may be).
bool get_text(HKEY key, const char *name, char *text, size_t size, bool *present, char *why,
              size_t why_size)
{
    text[0] = '\0';
    DWORD bytes = (DWORD)size;
    LONG status = RegGetValueA(key, nullptr, name, RRF_RT_REG_SZ, nullptr, text, &bytes);
    *present = status == ERROR_SUCCESS;
    if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND)
        return true;
    text[0] = '\0';
    snprintf(why, why_size, "its value \"%s\" is not a text of at most %u characters", name,
             (unsigned)size - 1);
    return false;
}

bool get_needed_text(HKEY key, const char *name, char *text, size_t size, char *why,
                     size_t why_size)
{
    bool present = false;
    if (!get_text(key, name, text, size, &present, why, why_size))
        return false;
    if (!present)
        snprintf(why, why_size, "its value \"%s\" is missing", name);
    return present;
}

bool valid_state(int32_t state)
{
    return state == SWITCH_NOT_GIVEN || state == SWITCH_ON || state == SWITCH_OFF;
}

// The values of a whole record, checked as the pass wrote them.
bool read_values(HKEY key, ReplacementRecord *record, char *why, size_t why_size)
{
    QueueDescription &old = record->old;
    old = QueueDescription{};
    if (!get_needed_text(key, NEW_NODE_VALUE, record->node, sizeof record->node, why, why_size) ||
        !get_needed_text(key, NEW_INTERPRETER_VALUE, record->entry, sizeof record->entry, why,
                         why_size) ||
        !get_dword(key, OLD_KIND_VALUE, &old.kind, why, why_size) ||
        !get_dword(key, OLD_SETTING_VALUE, &old.setting, why, why_size) ||
        !get_dword(key, OLD_FIXED_SETTING_VALUE, &old.fixed_setting, why, why_size) ||
        !get_dword(key, OLD_ENABLED_VALUE, &old.enabled_state, why, why_size) ||
        !get_dword(key, OLD_STARTED_VALUE, &old.started_state, why, why_size) ||
        !get_needed_text(key, OLD_ENTRY_VALUE, old.entry, sizeof old.entry, why, why_size) ||
        !get_text(key, OLD_DESCRIPTION_VALUE, old.text_field, sizeof old.text_field,
                  &old.has_text_field, why, why_size) ||
        !get_text(key, OLD_ENTRY_NAME_VALUE, old.entry_name, sizeof old.entry_name,
                  &old.has_entry_name, why, why_size))
        return false;
    if (record->node[0] == '\0' && record->entry[0] == '\0') {
        snprintf(why, why_size, "it names neither a node nor an interpreter for the new queue");
        return false;
    }
    if ((old.kind != QUEUE_KIND_BATCH && old.kind != QUEUE_KIND_PIPE) || old.entry[0] == '\0') {
        snprintf(why, why_size, "it does not say what kind of queue the old one was, or where");
        return false;
    }
    if (!valid_state(old.enabled_state) || !valid_state(old.started_state)) {
        snprintf(why, why_size, "the old queue's state in it is neither on, off nor unknown");
        return false;
    }
    if (old.kind == QUEUE_KIND_PIPE)
        node_from_destination(old.entry, old.node, sizeof old.node);
    return true;
}

// The Replacements key goes with its last record, so that nothing of it
// stays behind once every replacement has come to its end.
void remove_empty_replacements_key()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, REPLACEMENTS_KEY, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return;
    DWORD subkeys = 1;
    DWORD values = 1;
    LONG status = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                   &values, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    if (status == ERROR_SUCCESS && subkeys == 0 && values == 0)
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, REPLACEMENTS_KEY);
}

}  // namespace

LONG write_replacement_record(const ReplacementRecord &record)
{
    char path[RECORD_PATH_SIZE];
    if (!record_path(record.queue, path, sizeof path))
        return ERROR_INVALID_NAME;
    HKEY key;
    DWORD disposition = 0;
    LONG status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_SET_VALUE, nullptr, &key, &disposition);
    if (status != ERROR_SUCCESS)
        return status;
    if (disposition == REG_OPENED_EXISTING_KEY) {
        RegCloseKey(key);
        return ERROR_ALREADY_EXISTS;
    }
    status = write_values(key, record);
    // On disk before the queue is touched: a machine that goes down keeps it.
    if (status == ERROR_SUCCESS)
        status = RegFlushKey(key);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        remove_replacement_record(record.queue);
    return status;
}

RecordFound read_replacement_record(const char *queue, ReplacementRecord *record, char *why,
                                    size_t why_size)
{
    char scratch[RECORD_WHY_SIZE];
    if (why == nullptr) {
        why = scratch;
        why_size = sizeof scratch;
    }
    why[0] = '\0';
    *record = ReplacementRecord{};
    char path[RECORD_PATH_SIZE];
    if (!record_path(queue, path, sizeof path))
        return RECORD_NONE;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return RECORD_NONE;
    copy_text(record->queue, sizeof record->queue, catalogue_queue(queue));
    int32_t complete = 0;
    char unused[RECORD_WHY_SIZE];
    RecordFound found = RECORD_PARTIAL;
    if (get_dword(key, COMPLETE_VALUE, &complete, unused, sizeof unused) && complete == 1)
        found = read_values(key, record, why, why_size) ? RECORD_WHOLE : RECORD_UNREADABLE;
    RegCloseKey(key);
    return found;
}

LONG remove_replacement_record(const char *queue)
{
    char path[RECORD_PATH_SIZE];
    if (!record_path(queue, path, sizeof path))
        return 0;
    LONG status = RegDeleteKeyA(HKEY_LOCAL_MACHINE, path);
    if (status == ERROR_FILE_NOT_FOUND)
        status = ERROR_SUCCESS;
    if (status == ERROR_SUCCESS)
        remove_empty_replacements_key();
    return status;
}

LONG may_remove_replacement_record(const char *queue)
{
    char path[RECORD_PATH_SIZE];
    if (!record_path(queue, path, sizeof path))
        return ERROR_INVALID_NAME;
    HKEY key;
    LONG status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_SET_VALUE | DELETE, &key);
    if (status == ERROR_SUCCESS)
        RegCloseKey(key);
    return status;
}

int recorded_replacements(const char *names[], int max)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, REPLACEMENTS_KEY, 0, KEY_ENUMERATE_SUB_KEYS, &key) !=
        ERROR_SUCCESS)
        return 0;
    int count = 0;
    char name[RECORD_QUEUE_SIZE];
    for (DWORD index = 0; count < max; index++) {
        LONG status =
            registry_entry(key, REGISTRY_SUBKEYS, index, name, sizeof name, nullptr, nullptr);
        // A name too long for the buffer is no queue of the suite.
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS)
            break;
        const char *queue = catalogue_queue(name);
        if (queue != nullptr)
            names[count++] = queue;
    }
    RegCloseKey(key);
    return count;
}
