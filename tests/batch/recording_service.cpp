/*
 * Puts functions into jobvex_calls that log each call and answer from tables held in file-wide
 * state. A successful creation or removal also changes the known queues and their registry keys,
 * so later queries see its effect. Queries do not use the status tables: they are answered from
 * the known queues, first with a size and then with a filled block. Because the state outlasts a
 * test, recording_service_install has to come before a test's own settings, which it would
 * otherwise wipe.
 */
#include "tests/batch/recording_service.h"

#include <cstring>
#include <map>

#include "batch/jobvex_binding.h"
#include "batch/queue_key.h"

namespace {

std::vector<ServiceCall> calls;
std::map<int, LONG> answers;
std::map<std::pair<int, std::string>, LONG> queue_answers;
std::map<std::pair<int, std::string>, LONG> once_answers;
std::map<std::string, AnswerDamage> damaged;
std::map<std::string, KnownQueue> known;
// For this and the reported size, 0 means "not set", so a test cannot use it to ask for a special
// answer.
LONG fetch_answer = 0;
DWORD reported_size = 0;

// The narrowest setting wins: a one-time answer, then one for this queue, then one for the
// ordinal. With none of them set the call succeeds with 0.
LONG answer_for(int ordinal, const char *queue)
{
    auto once = once_answers.find({ordinal, queue});
    if (once != once_answers.end()) {
        // Copied out first, since erasing the entry makes the iterator invalid.
        LONG status = once->second;
        once_answers.erase(once);
        return status;
    }
    auto one = queue_answers.find({ordinal, queue});
    if (one != queue_answers.end())
        return one->second;
    auto all = answers.find(ordinal);
    return all == answers.end() ? 0 : all->second;
}

std::string key_of(const std::string &queue)
{
    return std::string(QUEUE_KEY_PREFIX) + queue;
}

// An existing key is simply opened, so making a queue known twice does no harm. Only the key's
// presence matters, so the handle is closed at once.
void make_key(const std::string &queue)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key_of(queue).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
}

// The returned reference lasts only until the next call is recorded, because the vector may then
// move its elements. A null name is logged as "(null)" since a std::string cannot be built from a
// null pointer.
ServiceCall &record_call(int ordinal, const char *queue)
{
    ServiceCall call = {};
    call.ordinal = ordinal;
    call.queue = queue != nullptr ? queue : "(null)";
    calls.push_back(call);
    return calls.back();
}

LONG WINAPI double_create(const char *queue, QueueRecord record)
{
    ServiceCall &call = record_call(4, queue);
    // The raw words let a test check every field, including ones it has no name for. The texts are
    // copied as well, because the record's pointers may no longer be valid when the test looks at
    // them.
    memcpy(call.words, &record, sizeof record);
    call.record_name = record.name != nullptr ? record.name : "(null)";
    call.text_field = record.text_field != nullptr ? record.text_field : "(null)";
    for (const char *const *entry = record.entries; entry != nullptr && *entry != nullptr; entry++)
        call.entries.push_back(*entry);
    call.entry_name = record.entry_name != nullptr ? record.entry_name : "(null)";
    LONG status = answer_for(4, queue);
    // A refused queue stays unknown and gets no key. Of an accepted one only the kind and first
    // entry are kept, so a later query reports its settings as 0.
    if (status == 0)
        recording_service_know(queue, record.kind,
                               call.entries.empty() ? std::string() : call.entries[0]);
    return status;
}

LONG name_call(int ordinal, const char *queue)
{
    record_call(ordinal, queue);
    return answer_for(ordinal, queue);
}

LONG WINAPI double_enable(const char *queue)
{
    return name_call(22, queue);
}

LONG WINAPI double_start(const char *queue)
{
    return name_call(8, queue);
}

LONG WINAPI double_disable(const char *queue)
{
    return name_call(23, queue);
}

LONG WINAPI double_purge(const char *queue)
{
    return name_call(6, queue);
}

LONG WINAPI double_remove(const char *queue)
{
    LONG status = name_call(7, queue);
    // Only a successful removal forgets the queue. A key that is already gone is ignored.
    if (status == 0) {
        known.erase(queue);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, key_of(queue).c_str());
    }
    return status;
}

// The answer block: record, a two-pointer list, then the text field and the
// entry name when given, and the entry text.
DWORD block_size(const KnownQueue &queue)
{
    // Each text counts its terminator: "ZYhline@NODE" adds 12 + 1 bytes. double_query writes by
    // this same sum, so the two must change together.
    size_t size = sizeof(QueueRecord) + 2 * sizeof(char *) + queue.entry.size() + 1;
    if (queue.has_text_field)
        size += queue.text_field.size() + 1;
    if (queue.has_entry_name)
        size += queue.entry_name.size() + 1;
    return (DWORD)size;
}

// Copies the text with its terminator, moves the cursor past it and returns where it starts. There
// is no bounds check here; the caller must have made room for all texts beforehand.
char *put_text(char **cursor, const std::string &text)
{
    char *start = *cursor;
    memcpy(start, text.c_str(), text.size() + 1);
    *cursor += text.size() + 1;
    return start;
}

LONG WINAPI double_query(const char *queue, LONG level, void *buffer, DWORD size, DWORD *needed)
{
    ServiceCall &call = record_call(12, queue);
    // Noted before any check, so that failed queries appear in the log too.
    call.null_buffer = buffer == nullptr;
    call.size = size;
    auto found = known.find(queue);
    if (level != 2 || found == known.end())
        return ERROR_FILE_NOT_FOUND;
    DWORD required = block_size(found->second);
    // The sizing call. It reports the size through needed and answers with an error code, which
    // the caller has to take as the normal first step.
    if (buffer == nullptr) {
        *needed = reported_size != 0 ? reported_size : required;
        return ERROR_INSUFFICIENT_BUFFER;
    }
    // Comes after the sizing branch, so a set status spoils only the fetching call.
    if (fetch_answer != 0)
        return fetch_answer;
    // A service that reported a wrong size claims success but has no room
    // for its answer.
    if (reported_size != 0)
        return 0;
    if (size < required)
        return ERROR_INSUFFICIENT_BUFFER;
    const KnownQueue &described = found->second;
    QueueRecord *record = static_cast<QueueRecord *>(buffer);
    // The pointer list sits right behind the record and the texts behind the list, so all pointers
    // of an undamaged answer lead into the caller's own buffer.
    const char **list = reinterpret_cast<const char **>(record + 1);
    char *cursor = reinterpret_cast<char *>(list + 2);
    record->kind = described.kind;
    record->setting = described.setting;
    record->fixed_setting = described.fixed_setting;
    record->enabled_state = described.enabled_state;
    record->started_state = described.started_state;
    if (described.has_text_field)
        record->text_field = put_text(&cursor, described.text_field);
    if (described.has_entry_name)
        record->entry_name = put_text(&cursor, described.entry_name);
    // The entry text last, where TEXT_UNENDED spoils its terminator.
    list[0] = put_text(&cursor, described.entry);
    list[1] = nullptr;
    record->entries = list;
    auto damage = damaged.find(queue);
    // Damage is applied to a finished answer and the status stays 0, so only a caller that checks
    // the pointers and the text's end against the block can notice it.
    if (damage != damaged.end()) {
        char *block = static_cast<char *>(buffer);
        // The first byte after the block, so nothing at that address belongs to the answer.
        if (damage->second == LIST_OUTSIDE)
            record->entries = reinterpret_cast<const char *const *>(block + required);
        if (damage->second == ENTRY_OUTSIDE)
            list[0] = block - 1;
        if (damage->second == TEXT_UNENDED)
            block[required - 1] = 'x';
    }
    return 0;
}

// The order must match the members of JobvexCalls. Five of these functions share one signature, so
// the compiler would not notice if two were swapped.
const JobvexCalls RECORDING_CALLS = {
    double_create, double_enable, double_start, double_disable,
    double_purge,  double_remove, double_query,
};

}  // namespace

void recording_service_install()
{
    calls.clear();
    answers.clear();
    queue_answers.clear();
    once_answers.clear();
    damaged.clear();
    known.clear();
    fetch_answer = 0;
    reported_size = 0;
    // The previous table is not saved here; a fixture puts it back with restore_jobvex_calls.
    jobvex_calls = RECORDING_CALLS;
}

void recording_service_answer(int ordinal, LONG status)
{
    answers[ordinal] = status;
}

void recording_service_answer(int ordinal, const std::string &queue, LONG status)
{
    queue_answers[{ordinal, queue}] = status;
}

void recording_service_answer_once(int ordinal, const std::string &queue, LONG status)
{
    once_answers[{ordinal, queue}] = status;
}

void recording_service_damage(const std::string &queue, AnswerDamage damage)
{
    damaged[queue] = damage;
}

void recording_service_fetch_answer(LONG status)
{
    fetch_answer = status;
}

void recording_service_report_size(DWORD size)
{
    reported_size = size;
}

void recording_service_know(const std::string &queue, int32_t kind, const std::string &entry)
{
    // Starts from all zeros, so settings and states are 0 and neither optional text is present.
    KnownQueue description = {};
    description.kind = kind;
    description.entry = entry;
    recording_service_know(queue, description);
}

void recording_service_know(const std::string &queue, const KnownQueue &description)
{
    // Replaces any earlier description of the queue, but damage set for it stays in force.
    known[queue] = description;
    make_key(queue);
}

// A live view and not a copy: later calls appear in it, and installing the double again empties
// it.
const std::vector<ServiceCall> &recording_service_calls()
{
    return calls;
}

std::vector<std::string> recording_service_trace()
{
    std::vector<std::string> trace;
    for (const ServiceCall &call : calls)
        trace.push_back(std::to_string(call.ordinal) + " " + call.queue);
    return trace;
}

std::vector<ServiceCall> recording_service_creations()
{
    std::vector<ServiceCall> creations;
    for (const ServiceCall &call : calls) {
        if (call.ordinal == 4)
            creations.push_back(call);
    }
    return creations;
}
