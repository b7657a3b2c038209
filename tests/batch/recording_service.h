// A recording double of the batch service's client library for tests: it
// takes jobvex_calls' place, records every call with what it was handed, and
// answers as the test says. It keeps the service's bargain with the
// registry: a created queue gets its queue key, a removed one loses it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct ServiceCall {
    int ordinal;
    std::string queue;
    // Ordinal 4: the record's 19 words as handed over and the texts they
    // lead to.
    uint32_t words[19];
    std::string record_name;
    std::string text_field;
    std::vector<std::string> entries;
    std::string entry_name;
    // Ordinal 12: the buffer and size passed.
    bool null_buffer;
    DWORD size;
};

// Installs the double: no calls recorded, no queue known, every status 0.
void recording_service_install();
// The status that an ordinal answers, for every queue or for one queue.
void recording_service_answer(int ordinal, LONG status);
void recording_service_answer(int ordinal, const std::string &queue, LONG status);
// The next call of that ordinal for that queue answers status; later calls
// answer as before.
void recording_service_answer_once(int ordinal, const std::string &queue, LONG status);
// Ordinal 12's fetching call answers this instead of 0; and the sizing call
// reports this size instead of the real one (0: the real one), and its
// fetching call then answers 0 without writing.
void recording_service_fetch_answer(LONG status);
void recording_service_report_size(DWORD size);
// Ordinal 12's answer for the queue, spoilt so: its list pointer leads past
// the block, its entry pointer before the block, or its entry text runs to
// the block's end without a terminator.
enum AnswerDamage {
    LIST_OUTSIDE,
    ENTRY_OUTSIDE,
    TEXT_UNENDED
};
void recording_service_damage(const std::string &queue, AnswerDamage damage);
// A queue the service knows, with its kind and first destination or
// interpreter entry; its queue key is made too.
void recording_service_know(const std::string &queue, int32_t kind, const std::string &entry);
// A queue the service knows with every word of its description given:
// what recording_service_know leaves 0 or null (settings, text field, entry
// name, the enabled and started state words of the answer).
struct KnownQueue {
    int32_t kind;
    std::string entry;
    int32_t setting;
    int32_t fixed_setting;
    bool has_text_field;
    std::string text_field;
    bool has_entry_name;
    std::string entry_name;
    int32_t enabled_state;
    int32_t started_state;
};
void recording_service_know(const std::string &queue, const KnownQueue &description);

const std::vector<ServiceCall> &recording_service_calls();
// The calls as "ordinal queue", in order.
std::vector<std::string> recording_service_trace();
// Only the calls of ordinal 4.
std::vector<ServiceCall> recording_service_creations();
