// Stand-in for the batch service's client library, for tests and the sample
// workstation. A queue is the registry key
// HKLM\SOFTWARE\Quorvantis\Batch Service\Queues\<name>, its description kept
// as values of that key. Tests can force a status per ordinal and queue and
// have every call journalled (README.md beside this file).
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "batch/queue_record.h"

namespace {

const char QUEUES_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service\\Queues";
const char SETTINGS_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service\\Test Settings";
const char JOURNAL_VALUE[] = "Journal";
const char KEEP_JOURNAL_VALUE[] = "Keep Journal";
const char CALL_DELAY_VALUE[] = "Call Delay";
const DWORD MAX_CALL_DELAY_MS = 5000;
const char EXIT_AFTER_VALUE[] = "Exit After";
// The exit code of a process that "Exit After" ended.
const UINT EXIT_AFTER_CODE = 99;

const LONG STATUS_OK = 0;
const LONG STATUS_NO_SUCH_QUEUE = ERROR_FILE_NOT_FOUND;
const LONG STATUS_BAD_ARGUMENT = ERROR_INVALID_PARAMETER;
const LONG STATUS_BUFFER_TOO_SMALL = ERROR_INSUFFICIENT_BUFFER;
const LONG STATUS_BAD_LEVEL = ERROR_INVALID_LEVEL;
const LONG STATUS_QUEUE_EXISTS = ERROR_ALREADY_EXISTS;
const LONG STATUS_DAMAGED_QUEUE = ERROR_INVALID_DATA;

const LONG INFO_LEVEL = 2;
const size_t MAX_QUEUE_NAME = 64;
const size_t TEXT_VALUE_SIZE = 1024;

// A name that would reach outside the queues key is no queue name.
bool valid_queue_name(const char *queue)
{
    if (queue == nullptr || queue[0] == '\0')
        return false;
    size_t length = strnlen(queue, MAX_QUEUE_NAME + 1);
    return length <= MAX_QUEUE_NAME && strchr(queue, '\\') == nullptr;
}

bool queue_key_path(const char *queue, char *path, size_t size)
{
    int length = snprintf(path, size, "%s\\%s", QUEUES_KEY, queue);
    return length > 0 && (size_t)length < size;
}

bool read_forced(HKEY settings, const char *name, LONG *status)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    if (RegQueryValueExA(settings, name, nullptr, &type, (BYTE *)&value, &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return false;
    *status = (LONG)value;
    return true;
}

// The settings key that tests give the stand-in, opened once per call; null
// on a workstation without one, where nothing is forced or journalled.
HKEY open_settings()
{
    HKEY settings;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      &settings) != ERROR_SUCCESS)
        return nullptr;
    return settings;
}

// The forced status of "<ordinal>:<queue>:once" (then removed, so that it
// is answered to one call only), else of "<ordinal>:<queue>", else of
// "<ordinal>".
bool forced_status(HKEY settings, int ordinal, const char *queue, LONG *status)
{
    if (settings == nullptr)
        return false;
    char name[96];
    if (queue != nullptr && valid_queue_name(queue)) {
        snprintf(name, sizeof name, "%d:%s:once", ordinal, queue);
        if (read_forced(settings, name, status)) {
            RegDeleteValueA(settings, name);
            return true;
        }
        snprintf(name, sizeof name, "%d:%s", ordinal, queue);
        if (read_forced(settings, name, status))
            return true;
    }
    snprintf(name, sizeof name, "%d", ordinal);
    return read_forced(settings, name, status);
}

// Appends "<ordinal> <queue> <status>" to the journal, a REG_MULTI_SZ value
// of the settings key, when the settings ask for one ("Keep Journal" 1):
// rewriting the growing value on every call would slow every start.
void journal(HKEY settings, int ordinal, const char *queue, LONG status)
{
    DWORD keep = 0;
    DWORD keep_size = sizeof keep;
    DWORD keep_type = 0;
    if (RegQueryValueExA(settings, KEEP_JOURNAL_VALUE, nullptr, &keep_type, (BYTE *)&keep,
                         &keep_size) != ERROR_SUCCESS ||
        keep_type != REG_DWORD || keep != 1)
        return;
    char line[128];
    int length = snprintf(line, sizeof line, "%d %.64s %ld", ordinal,
                          queue != nullptr ? queue : "(null)", (long)status);
    if (length < 0)
        length = 0;
    DWORD size = 0;
    DWORD type = 0;
    if (RegQueryValueExA(settings, JOURNAL_VALUE, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        type != REG_MULTI_SZ)
        size = 0;
    // Room for the old list, the line and the closing empty string.
    char *text = (char *)HeapAlloc(GetProcessHeap(), 0, size + (DWORD)length + 3);
    if (text == nullptr)
        return;
    if (size > 0 && RegQueryValueExA(settings, JOURNAL_VALUE, nullptr, &type, (BYTE *)text,
                                     &size) != ERROR_SUCCESS)
        size = 0;
    // Drop the list's closing empty string, add the line, close it again.
    while (size > 0 && text[size - 1] == '\0')
        size--;
    if (size > 0)
        text[size++] = '\0';
    memcpy(text + size, line, (size_t)length);
    size += (DWORD)length;
    text[size++] = '\0';
    text[size++] = '\0';
    RegSetValueExA(settings, JOURNAL_VALUE, 0, REG_MULTI_SZ, (const BYTE *)text, size);
    HeapFree(GetProcessHeap(), 0, text);
}

// A slow service, when the settings ask for one ("Call Delay", in
// milliseconds): every call takes that long, so that two runs overlap.
void delay_call(HKEY settings)
{
    DWORD delay = 0;
    DWORD size = sizeof delay;
    DWORD type = 0;
    if (RegQueryValueExA(settings, CALL_DELAY_VALUE, nullptr, &type, (BYTE *)&delay, &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD)
        Sleep(delay < MAX_CALL_DELAY_MS ? delay : MAX_CALL_DELAY_MS);
}

// A run killed right after a given call, when the settings ask for it
// ("Exit After" = "<ordinal>:<queue>"): the value is removed, so that the
// next run gets through, and the process ends at once, as a kill ends it:
// no code of the caller runs after the call.
void exit_if_asked(HKEY settings, int ordinal, const char *queue)
{
    char wanted[96];
    DWORD size = sizeof wanted;
    if (RegGetValueA(settings, nullptr, EXIT_AFTER_VALUE, RRF_RT_REG_SZ, nullptr, wanted, &size) !=
        ERROR_SUCCESS)
        return;
    char call[96];
    snprintf(call, sizeof call, "%d:%.64s", ordinal, queue != nullptr ? queue : "");
    if (lstrcmpiA(wanted, call) != 0)
        return;
    RegDeleteValueA(settings, EXIT_AFTER_VALUE);
    TerminateProcess(GetCurrentProcess(), EXIT_AFTER_CODE);
}

// Ends a call: the delay and the journal line, if asked for, the settings
// key, and the process if a test asked for that after this call.
LONG finish_call(HKEY settings, int ordinal, const char *queue, LONG status)
{
    if (settings != nullptr) {
        delay_call(settings);
        journal(settings, ordinal, queue, status);
        exit_if_asked(settings, ordinal, queue);
        RegCloseKey(settings);
    }
    return status;
}

LONG set_dword(HKEY key, const char *name, DWORD value)
{
    return RegSetValueExA(key, name, 0, REG_DWORD, (const BYTE *)&value, sizeof value);
}

LONG set_text(HKEY key, const char *name, const char *value)
{
    return RegSetValueExA(key, name, 0, REG_SZ, (const BYTE *)value, (DWORD)strlen(value) + 1);
}

bool starts_with(const char *text, const char *prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

// What a record must hold for the service to make a queue of it.
bool valid_record(const char *queue, const QueueRecord &record)
{
    if (!valid_queue_name(queue) || record.name == nullptr || lstrcmpiA(record.name, queue) != 0)
        return false;
    if (record.kind != QUEUE_KIND_BATCH && record.kind != QUEUE_KIND_PIPE)
        return false;
    if (record.entries == nullptr || record.entries[0] == nullptr || record.entries[0][0] == '\0')
        return false;
    if (strnlen(record.entries[0], TEXT_VALUE_SIZE) >= TEXT_VALUE_SIZE)
        return false;
    if (record.kind == QUEUE_KIND_BATCH) {
        // The entry "<name>=<path>" must define the name that word 17 selects.
        const char *name = record.entry_name;
        if (name == nullptr || name[0] == '\0' || !starts_with(record.entries[0], name) ||
            record.entries[0][strlen(name)] != '=')
            return false;
    }
    return true;
}

LONG write_queue(HKEY key, const QueueRecord &record)
{
    LONG status = set_dword(key, "Kind", (DWORD)record.kind);
    if (status == ERROR_SUCCESS)
        status = set_dword(key, "Setting", (DWORD)record.setting);
    if (status == ERROR_SUCCESS)
        status = set_dword(key, "Fixed Setting", (DWORD)record.fixed_setting);
    if (status == ERROR_SUCCESS)
        status = set_text(key, "Description", record.text_field ? record.text_field : "");
    if (status == ERROR_SUCCESS && record.kind == QUEUE_KIND_PIPE)
        status = set_text(key, "Destination", record.entries[0]);
    if (status == ERROR_SUCCESS && record.kind == QUEUE_KIND_BATCH) {
        status = set_text(key, "Interpreter", record.entries[0]);
        if (status == ERROR_SUCCESS)
            status = set_text(key, "Interpreter Name", record.entry_name);
    }
    if (status == ERROR_SUCCESS)
        status = set_dword(key, "Enabled", 0);
    if (status == ERROR_SUCCESS)
        status = set_dword(key, "Started", 0);
    return status;
}

// Writes the record as a new queue's key; a queue that exists is left alone.
LONG store_new_queue(const char *queue, const QueueRecord &record)
{
    if (!valid_record(queue, record))
        return STATUS_BAD_ARGUMENT;
    char path[160];
    if (!queue_key_path(queue, path, sizeof path))
        return STATUS_BAD_ARGUMENT;
    HKEY key;
    DWORD disposition = 0;
    LONG status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                  &key, &disposition);
    if (status != ERROR_SUCCESS)
        return status;
    if (disposition == REG_OPENED_EXISTING_KEY) {
        RegCloseKey(key);
        return STATUS_QUEUE_EXISTS;
    }
    status = write_queue(key, record);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, path);
    return status;
}

// Sets one value of an existing queue: the state that enable, start, disable
// and purge change.
LONG set_queue_state(const char *queue, const char *name, DWORD value)
{
    if (!valid_queue_name(queue))
        return STATUS_BAD_ARGUMENT;
    char path[160];
    if (!queue_key_path(queue, path, sizeof path))
        return STATUS_BAD_ARGUMENT;
    HKEY key;
    LONG status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_SET_VALUE, &key);
    if (status == ERROR_FILE_NOT_FOUND)
        return STATUS_NO_SUCH_QUEUE;
    if (status != ERROR_SUCCESS)
        return status;
    status = set_dword(key, name, value);
    RegCloseKey(key);
    return status;
}

LONG remove_stored_queue(const char *queue)
{
    if (!valid_queue_name(queue))
        return STATUS_BAD_ARGUMENT;
    char path[160];
    if (!queue_key_path(queue, path, sizeof path))
        return STATUS_BAD_ARGUMENT;
    LONG status = RegDeleteKeyA(HKEY_LOCAL_MACHINE, path);
    return status == ERROR_FILE_NOT_FOUND ? STATUS_NO_SUCH_QUEUE : status;
}

struct StoredQueue {
    DWORD kind;
    DWORD setting;
    DWORD fixed_setting;
    int32_t enabled_state;  // SWITCH_*, as its values say
    int32_t started_state;
    char description[TEXT_VALUE_SIZE];
    char entry[TEXT_VALUE_SIZE];
    char entry_name[TEXT_VALUE_SIZE];
};

bool read_text(HKEY key, const char *name, char *text, DWORD size)
{
    text[0] = '\0';
    return RegGetValueA(key, nullptr, name, RRF_RT_REG_SZ, nullptr, text, &size) == ERROR_SUCCESS;
}

DWORD read_dword(HKEY key, const char *name)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    RegGetValueA(key, nullptr, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

// A queue made by hand may lack its Enabled or Started value: the answer
// then does not say.
int32_t state_value(HKEY key, const char *name)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegGetValueA(key, nullptr, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return SWITCH_NOT_GIVEN;
    return value != 0 ? SWITCH_ON : SWITCH_OFF;
}

// The size query needs only the kind and the texts; the settings are read
// when the answer is written.
LONG read_stored_queue(const char *queue, bool with_settings, StoredQueue *stored)
{
    if (!valid_queue_name(queue))
        return STATUS_NO_SUCH_QUEUE;
    char path[160];
    if (!queue_key_path(queue, path, sizeof path))
        return STATUS_NO_SUCH_QUEUE;
    HKEY key;
    LONG status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key);
    if (status == ERROR_FILE_NOT_FOUND)
        return STATUS_NO_SUCH_QUEUE;
    if (status != ERROR_SUCCESS)
        return status;
    stored->kind = read_dword(key, "Kind");
    stored->setting = 0;
    stored->fixed_setting = 0;
    stored->enabled_state = SWITCH_NOT_GIVEN;
    stored->started_state = SWITCH_NOT_GIVEN;
    if (with_settings) {
        stored->setting = read_dword(key, "Setting");
        stored->fixed_setting = read_dword(key, "Fixed Setting");
        stored->enabled_state = state_value(key, "Enabled");
        stored->started_state = state_value(key, "Started");
    }
    read_text(key, "Description", stored->description, sizeof stored->description);
    bool entry_read = false;
    stored->entry_name[0] = '\0';
    if (stored->kind == (DWORD)QUEUE_KIND_PIPE) {
        entry_read = read_text(key, "Destination", stored->entry, sizeof stored->entry);
    } else if (stored->kind == (DWORD)QUEUE_KIND_BATCH) {
        entry_read = read_text(key, "Interpreter", stored->entry, sizeof stored->entry);
        read_text(key, "Interpreter Name", stored->entry_name, sizeof stored->entry_name);
    }
    RegCloseKey(key);
    return entry_read ? STATUS_OK : STATUS_DAMAGED_QUEUE;
}

// The answer block: the record, then the two-pointer entry list, then the
// texts, every pointer leading inside the block.
DWORD answer_size(const StoredQueue &stored, const char *queue)
{
    DWORD size = sizeof(QueueRecord) + 2 * sizeof(const char *);
    size += (DWORD)strlen(queue) + 1 + (DWORD)strlen(stored.description) + 1;
    size += (DWORD)strlen(stored.entry) + 1 + (DWORD)strlen(stored.entry_name) + 1;
    return size;
}

char *put_text(char **cursor, const char *text)
{
    char *start = *cursor;
    size_t length = strlen(text) + 1;
    memcpy(start, text, length);
    *cursor += length;
    return start;
}

void write_answer(const StoredQueue &stored, const char *queue, void *buffer)
{
    QueueRecord *record = static_cast<QueueRecord *>(buffer);
    memset(record, 0, sizeof *record);
    const char **entries = reinterpret_cast<const char **>(record + 1);
    char *cursor = reinterpret_cast<char *>(entries + 2);
    record->name = put_text(&cursor, queue);
    record->kind = (int32_t)stored.kind;
    record->setting = (int32_t)stored.setting;
    record->fixed_setting = (int32_t)stored.fixed_setting;
    record->enabled_state = stored.enabled_state;
    record->started_state = stored.started_state;
    record->text_field = put_text(&cursor, stored.description);
    entries[0] = put_text(&cursor, stored.entry);
    entries[1] = nullptr;
    record->entries = entries;
    char *entry_name = put_text(&cursor, stored.entry_name);
    if (stored.kind == (DWORD)QUEUE_KIND_BATCH)
        record->entry_name = entry_name;
}

LONG answer_info_query(const char *queue, LONG level, void *buffer, DWORD size, DWORD *needed)
{
    if (needed == nullptr)
        return STATUS_BAD_ARGUMENT;
    if (level != INFO_LEVEL)
        return STATUS_BAD_LEVEL;
    StoredQueue stored;
    LONG status = read_stored_queue(queue, buffer != nullptr, &stored);
    if (status != STATUS_OK)
        return status;
    DWORD required = answer_size(stored, queue);
    *needed = required;
    if (buffer == nullptr || size < required)
        return STATUS_BUFFER_TOO_SMALL;
    write_answer(stored, queue, buffer);
    return STATUS_OK;
}

}  // namespace

extern "C" {

// Ordinal 4: creates the queue that the record describes.
LONG WINAPI jobvex_create_queue(const char *queue, QueueRecord record)
{
    HKEY settings = open_settings();
    LONG status;
    if (!forced_status(settings, 4, queue, &status))
        status = store_new_queue(queue, record);
    return finish_call(settings, 4, queue, status);
}

// Ordinal 22: lets the queue accept jobs.
LONG WINAPI jobvex_enable_queue(const char *queue)
{
    HKEY settings = open_settings();
    LONG status;
    if (!forced_status(settings, 22, queue, &status))
        status = set_queue_state(queue, "Enabled", 1);
    return finish_call(settings, 22, queue, status);
}

// Ordinal 8: lets the queue run (or forward) its jobs.
LONG WINAPI jobvex_start_queue(const char *queue)
{
    HKEY settings = open_settings();
    LONG status;
    if (!forced_status(settings, 8, queue, &status))
        status = set_queue_state(queue, "Started", 1);
    return finish_call(settings, 8, queue, status);
}

// Ordinal 23: stops the queue accepting jobs.
LONG WINAPI jobvex_disable_queue(const char *queue)
{
    HKEY settings = open_settings();
    LONG status;
    if (!forced_status(settings, 23, queue, &status))
        status = set_queue_state(queue, "Enabled", 0);
    return finish_call(settings, 23, queue, status);
}

// Ordinal 6: throws away the queue's waiting jobs (the stand-in has none;
// it notes that the queue was purged).
LONG WINAPI jobvex_purge_queue(const char *queue)
{
    HKEY settings = open_settings();
    LONG status;
    if (!forced_status(settings, 6, queue, &status))
        status = set_queue_state(queue, "Purged", 1);
    return finish_call(settings, 6, queue, status);
}

// Ordinal 7: removes the queue.
LONG WINAPI jobvex_delete_queue(const char *queue)
{
    HKEY settings = open_settings();
    LONG status;
    if (!forced_status(settings, 7, queue, &status))
        status = remove_stored_queue(queue);
    return finish_call(settings, 7, queue, status);
}

// Ordinal 12: the information query; a call without a big enough buffer
// answers 122 with the size needed.
LONG WINAPI jobvex_queue_info(const char *queue, LONG level, void *buffer, DWORD size,
                              DWORD *needed)
{
    HKEY settings = open_settings();
    LONG status;
    if (!forced_status(settings, 12, queue, &status))
        status = answer_info_query(queue, level, buffer, size, needed);
    return finish_call(settings, 12, queue, status);
}

}  // extern "C"
