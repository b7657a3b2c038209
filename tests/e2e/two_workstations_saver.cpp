// What runs on each of two workstations of one project (two Wine prefixes,
// each with its own wineserver, so that neither sees the other's share
// modes, as on a file server that lets one client open or delete a file
// another holds open) to save queue.lst in their shared project directory
// with trellis's own save. two_workstations_test.sh starts it in both and
// says what each does:
//
//   race PROJECT SYNC first|second ROUNDS
//       Both read queue.lst, then save at the same moment, ROUNDS times;
//       whoever is asked about the other's file answers Yes in even rounds
//       and No in odd ones. "first" checks every round: the file is one
//       save's whole content or the old one, a save that was replaced was
//       replaced only after a question, and whoever did not save was told.
//   save-loop PROJECT SYNC ROUND
//       Saves over and over until the process or its wineserver is killed,
//       as a workstation that goes down while saving (or SYNC\stop appears).
//   watch PROJECT SYNC
//       Reads queue.lst every millisecond until SYNC\stop appears: it must
//       never be missing nor anything but a whole file.
//   after-down PROJECT ROUND WORKSTATION down|killed
//       After the other went down (its wineserver killed, which leaves its
//       lock on disk) or its saving process was killed (which lets its
//       wineserver delete the lock): queue.lst is whole, and this
//       workstation's next save goes through, after the true message and a
//       minute's wait when the other left its lock behind.
//
// PROJECT and SYNC are directories ending with a backslash; SYNC holds the
// files by which the two meet at each step.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/product_catalogue.h"
#include "common/system_calls.h"
#include "store/config_state.h"
#include "store/queue_list_content.h"
#include "store/queue_list_save.h"
#include "store/queue_list_side_files.h"
#include "store/queue_list_snapshot.h"

namespace {

const char OLD_CONTENT[] = "[ZY_Model Queues]\r\nnode=OLDSRV\r\n";
const char CLASH_START[] = "[ZY_Clash Queues]\r\nnode=";
const char LEFT_UNCHANGED[] = "The file was left unchanged.";
const char IN_USE[] =
    "Waiting for another save to end: Another workstation (or another "
    "trellis on this one) is saving this file now: its lock beside the file, "
    "queue.lst.trellis-lock, was taken by ";
const DWORD MEETING_TIMEOUT_MS = 60000;
// Longer than a minute ago, in the units of file times.
const unsigned long long OVER_A_MINUTE = 61ull * 10000000;

int failures = 0;

void fail(const std::string &what)
{
    printf("FAIL: %s\n", what.c_str());
    fflush(stdout);
    failures++;
}

std::string read_bytes(const std::string &path, bool *missing = nullptr)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (missing != nullptr)
        *missing = file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND;
    if (file == INVALID_HANDLE_VALUE)
        return "<cannot be opened>";
    std::string bytes;
    char block[4096];
    DWORD count = 0;
    while (ReadFile(file, block, sizeof block, &count, nullptr) && count > 0)
        bytes.append(block, count);
    CloseHandle(file);
    return bytes;
}

void write_bytes(const std::string &path, const std::string &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (f == nullptr) {
        fail("cannot write " + path);
        return;
    }
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

bool exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> names_in(const std::string &dir)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0)
            names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// ZY_Clash on node in every slot, every other product local.
void configure(const std::string &node)
{
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    NodeSlots nodes = {};
    int32_t overwrite[MAX_QUEUE_SLOTS] = {};
    for (int k = 0; k < MAX_QUEUE_SLOTS; k++)
        snprintf(nodes[k], NODE_NAME_SIZE, "%s", node.c_str());
    transfer_queue_config(CONFIG_STORE, PRODUCT_CLASH, nodes, overwrite);
}

// The whole file a save with ZY_Clash on node writes, in text mode.
std::string content_for(const std::string &node)
{
    configure(node);
    char content[QUEUE_LIST_CONTENT_SIZE];
    int length = format_queue_list(content, sizeof content);
    std::string bytes;
    for (int i = 0; i < length; i++)
        bytes += content[i] == '\n' ? std::string("\r\n") : std::string(1, content[i]);
    return bytes;
}

// The node of a save's content; empty when it is no save's whole content.
std::string saved_node(const std::string &content)
{
    if (content.compare(0, sizeof CLASH_START - 1, CLASH_START) != 0)
        return "";
    size_t end = content.find('\r', sizeof CLASH_START - 1);
    if (end == std::string::npos)
        return "";
    std::string node = content.substr(sizeof CLASH_START - 1, end - (sizeof CLASH_START - 1));
    return !node.empty() && content_for(node) == content ? node : "";
}

// Meets the other workstation at the step called name: marks this one
// there and waits until the other is there too.
void meet(const std::string &sync, const std::string &name, const std::string &role)
{
    write_bytes(sync + name + "-" + role, role);
    std::string other = sync + name + "-" + (role == "first" ? "second" : "first");
    DWORD start = GetTickCount();
    while (!exists(other)) {
        if (GetTickCount() - start > MEETING_TIMEOUT_MS) {
            fail("the other workstation never came to " + name);
            exit(2);
        }
        Sleep(1);
    }
}

// The person at this workstation: the questions asked and the answer to
// each.
std::vector<std::string> questions;
int answer = IDNO;
int WINAPI person(HWND, LPCSTR text, LPCSTR, UINT flags)
{
    if ((flags & MB_YESNO) == 0)
        return IDOK;
    questions.push_back(text);
    return answer;
}

// One save as the dialog makes it: queue.lst read, ZY_Clash set to node,
// saved. Returns 1 when it went through; failure says why not.
int save_once(const std::string &path, const std::string &node, std::string *failure)
{
    QueueListSnapshot seen = {};
    take_queue_list_snapshot(path.c_str(), &seen, nullptr);
    configure(node);
    char text[QUEUE_LIST_FAILURE_SIZE] = "";
    int saved = save_queue_list_file(path.c_str(), &seen, text, sizeof text);
    release_queue_list_snapshot(&seen);
    *failure = text;
    return saved;
}

// What one workstation's save of a race round came to, as it reports it.
struct Outcome {
    int saved = 0;
    int asked = 0;
    std::string failure;
};

void write_outcome(const std::string &path, const Outcome &outcome)
{
    write_bytes(path, std::to_string(outcome.saved) + "\n" + std::to_string(outcome.asked) + "\n" +
                          outcome.failure);
}

Outcome read_outcome(const std::string &path)
{
    std::string text = read_bytes(path);
    Outcome outcome;
    size_t first = text.find('\n');
    size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    if (second == std::string::npos) {
        fail("no outcome in " + path);
        return outcome;
    }
    outcome.saved = atoi(text.substr(0, first).c_str());
    outcome.asked = atoi(text.substr(first + 1, second - first - 1).c_str());
    outcome.failure = text.substr(second + 1);
    return outcome;
}

// The first workstation's look at a race round once both saved.
void check_round(const std::string &project, int round, const Outcome outcomes[2],
                 const std::string nodes[2], int answer_given)
{
    std::string prefix = "round " + std::to_string(round) + ": ";
    std::string final_content = read_bytes(project + "queue.lst");
    int winner = -1;
    for (int i = 0; i < 2; i++) {
        if (final_content == content_for(nodes[i]))
            winner = i;
    }
    if (winner < 0 && final_content != OLD_CONTENT) {
        fail(prefix + "queue.lst holds neither save nor the old file:\n" + final_content);
        return;
    }
    if (winner < 0) {
        for (int i = 0; i < 2; i++) {
            if (outcomes[i].saved)
                fail(prefix + nodes[i] + " saved, but the old file is there");
        }
    } else {
        const Outcome &won = outcomes[winner];
        const Outcome &lost = outcomes[1 - winner];
        if (!won.saved)
            fail(prefix + "the file is " + nodes[winner] + "'s, which says it did not save");
        if (won.asked > 0 && answer_given != IDYES)
            fail(prefix + nodes[winner] + " replaced a file after answering No");
        // The other's save went through and was replaced afterwards: only
        // after a question, answered Yes.
        if (lost.saved && won.asked == 0)
            fail(prefix + nodes[winner] + " replaced " + nodes[1 - winner] + "'s save unasked");
    }
    for (int i = 0; i < 2; i++) {
        const Outcome &o = outcomes[i];
        if (!o.saved && o.failure.empty())
            fail(prefix + nodes[i] + " did not save and was not told");
        bool chose_to_keep = o.asked > 0 && answer_given == IDNO;
        if (!o.saved && !chose_to_keep && o.failure.find(LEFT_UNCHANGED) != std::string::npos)
            fail(prefix + nodes[i] + " was told the file was left unchanged:\n" + o.failure);
    }
    std::vector<std::string> left = names_in(project);
    if (left != std::vector<std::string>{"queue.lst"}) {
        std::string listed;
        for (const std::string &name : left)
            listed += " " + name;
        fail(prefix + "the project directory holds" + listed);
    }
}

int race(const std::string &project, const std::string &sync, const std::string &role, int rounds)
{
    std::string path = project + "queue.lst";
    std::string nodes[2];
    int asked_rounds = 0;
    for (int round = 0; round < rounds; round++) {
        std::string r = std::to_string(round);
        nodes[0] = "WSA" + r;
        nodes[1] = "WSB" + r;
        if (role == "first")
            write_bytes(path, OLD_CONTENT);
        meet(sync, "read" + r, role);
        QueueListSnapshot seen = {};
        take_queue_list_snapshot(path.c_str(), &seen, nullptr);
        configure(nodes[role == "first" ? 0 : 1]);
        questions.clear();
        answer = round % 2 == 0 ? IDYES : IDNO;
        // Both press Yes to "Save configuration data to queue.lst file?"
        // at once.
        meet(sync, "save" + r, role);
        char text[QUEUE_LIST_FAILURE_SIZE] = "";
        Outcome outcome;
        outcome.saved = save_queue_list_file(path.c_str(), &seen, text, sizeof text);
        outcome.asked = static_cast<int>(questions.size());
        outcome.failure = text;
        release_queue_list_snapshot(&seen);
        write_outcome(sync + "outcome" + r + "-" + role, outcome);
        meet(sync, "done" + r, role);
        if (role == "first") {
            Outcome outcomes[2] = {read_outcome(sync + "outcome" + r + "-first"),
                                   read_outcome(sync + "outcome" + r + "-second")};
            asked_rounds += outcomes[0].asked + outcomes[1].asked > 0 ? 1 : 0;
            check_round(project, round, outcomes, nodes, answer);
        }
        meet(sync, "checked" + r, role);
    }
    if (role == "first")
        printf("%d rounds, %d of them with a question about the other's save\n", rounds,
               asked_rounds);
    return failures == 0 ? 0 : 1;
}

int save_loop(const std::string &project, const std::string &sync, const std::string &round)
{
    std::string path = project + "queue.lst";
    // Bounded, should the kill never come.
    DWORD start = GetTickCount();
    for (int i = 0; !exists(sync + "stop") && GetTickCount() - start < MEETING_TIMEOUT_MS; i++) {
        std::string failure;
        save_once(path, "D" + round + "-" + std::to_string(i), &failure);
        if (i == 0)
            write_bytes(sync + "saving" + round, failure);
    }
    fail("round " + round + ": the saves were not stopped by a kill");
    return 1;
}

int watch(const std::string &project, const std::string &sync)
{
    std::string path = project + "queue.lst";
    int reads = 0;
    int missing_count = 0;
    std::vector<std::string> strange;
    while (!exists(sync + "stop")) {
        bool missing = false;
        std::string content = read_bytes(path, &missing);
        if (missing)
            missing_count++;
        else if (content != OLD_CONTENT && saved_node(content).empty())
            strange.push_back(content);
        reads++;
        Sleep(1);
    }
    printf("watched queue.lst %d times\n", reads);
    if (missing_count > 0)
        fail("queue.lst was missing " + std::to_string(missing_count) + " times");
    if (!strange.empty())
        fail("queue.lst held what no save wrote:\n" + strange[0]);
    return failures == 0 ? 0 : 1;
}

// Makes the lock's last write more than a minute old, as if that minute had
// passed since the workstation that left it went down.
void age_lock(const std::string &lock)
{
    HANDLE h = CreateFileA(lock.c_str(), FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fail("cannot age the lock left behind");
        return;
    }
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    unsigned long long value =
        ((static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime) -
        OVER_A_MINUTE;
    FILETIME then = {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
    SetFileTime(h, nullptr, nullptr, &then);
    CloseHandle(h);
}

int after_down(const std::string &project, const std::string &round, const std::string &workstation,
               bool machine_down)
{
    std::string prefix = "round " + round + ": ";
    std::string path = project + "queue.lst";
    std::string lock = path + QUEUE_LIST_LOCK_SUFFIX;
    bool missing = false;
    std::string content = read_bytes(path, &missing);
    if (missing)
        fail(prefix + "queue.lst is missing");
    else if (content != OLD_CONTENT && saved_node(content).empty())
        fail(prefix + "queue.lst is not whole:\n" + content);
    // A killed process's handles are closed by its wineserver a moment
    // after it is gone.
    for (DWORD start = GetTickCount(); !machine_down && exists(lock);) {
        if (GetTickCount() - start > 2000)
            break;
        Sleep(10);
    }
    bool left_lock = exists(lock);
    if (left_lock && !machine_down)
        fail(prefix + "a killed save's lock is still there, although its wineserver lives");
    std::vector<std::string> temporaries;
    for (const std::string &name : names_in(project)) {
        bool temporary = name.compare(0, 10, "queue.lst.") == 0 && name.size() > 14 &&
                         name.compare(name.size() - 4, 4, ".tmp") == 0;
        if (temporary)
            temporaries.push_back(project + name);
        else if (name != "queue.lst" && name != "queue.lst.trellis-lock")
            fail(prefix + "the project directory holds " + name);
    }

    std::string node = "A" + round;
    std::string failure;
    int saved = save_once(path, node, &failure);
    if (left_lock) {
        std::string lock_content = read_bytes(lock);
        bool named = failure.find(IN_USE + workstation + " (process ") != std::string::npos;
        bool unnamed = failure.find(std::string(IN_USE) + "a workstation it does not name") !=
                       std::string::npos;
        if (saved || !(named || unnamed))
            fail(prefix + "a save with the lock left behind was not told why:\n" + failure);
        else if (read_bytes(path) != content)
            fail(prefix + "the refused save changed queue.lst");
        age_lock(lock);
        saved = save_once(path, node, &failure);
    }
    if (!saved)
        fail(prefix + "the next save did not go through:\n" + failure);
    else if (read_bytes(path) != content_for(node))
        fail(prefix + "the next save did not leave its content");
    if (!questions.empty())
        fail(prefix + "the next save asked:\n" + questions[0]);
    if (exists(lock))
        fail(prefix + "the lock is still there after the next save");
    // What the stopped save left; the next day's save would remove it.
    for (const std::string &temporary : temporaries)
        DeleteFileA(temporary.c_str());
    printf("%s%s, %zu temporaries left\n", prefix.c_str(),
           left_lock ? "the lock was left and taken over after a minute" : "no lock was left",
           temporaries.size());
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    system_calls.message_box = person;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 5 && args[0] == "race")
        return race(args[1], args[2], args[3], atoi(args[4].c_str()));
    if (args.size() == 4 && args[0] == "save-loop")
        return save_loop(args[1], args[2], args[3]);
    if (args.size() == 3 && args[0] == "watch")
        return watch(args[1], args[2]);
    if (args.size() == 5 && args[0] == "after-down")
        return after_down(args[1], args[2], args[3], args[4] == "down");
    fprintf(stderr,
            "usage: two_workstations_saver race PROJECT SYNC first|second ROUNDS\n"
            "       two_workstations_saver save-loop PROJECT SYNC ROUND\n"
            "       two_workstations_saver watch PROJECT SYNC\n"
            "       two_workstations_saver after-down PROJECT ROUND WORKSTATION down|killed\n");
    return 2;
}
