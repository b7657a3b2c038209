// queue.lst of 1 KiB, 1 MiB and 20 MiB under Wine, through the functions
// trellis itself runs:
// - the start-up look (what read_queue_list does: take_queue_list_snapshot
//   with the splitter, which keeps the bytes and fills queue_config), against
//   ReadFile and memchr over the same file in blocks of 16 KiB, the least a
//   program can do to find its lines;
// - the save (save_queue_list_file over that file, as it was read), against
//   CopyFileA of the same file, the least a program can do to read the old
//   file and write a new one.
// Each pair alternates, after warm-up rounds that bring the file into the
// cache; the ratios are taken pair by pair. The file is written back after
// each save and flushed to the disk, outside the timing, so that the next
// save's own flush does not wait for the benchmark's writing.
// Usage: queue_list_read_bench [ROUNDS]   (default 30)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/queue_list_sample.h"
#include "bench/startup/timing.h"
#include "store/config_state.h"
#include "store/queue_list_bytes.h"
#include "store/queue_list_save.h"
#include "store/queue_list_snapshot.h"

namespace {

const size_t FILE_SIZES[] = {1024, 1024 * 1024, 20 * 1024 * 1024};
const DWORD BLOCK_SIZE = 16384;
const int WARM_UP_ROUNDS = 3;

// The sample's lines, repeated up to the size.
std::string sample_bytes(size_t size)
{
    std::string bytes;
    while (bytes.size() < size)
        bytes.append(QUEUE_LIST_SAMPLE, sizeof QUEUE_LIST_SAMPLE - 1);
    bytes.resize(size);
    return bytes;
}

// The file made anew with the bytes, on the disk when it returns.
bool write_file(const std::string &path, const std::string &bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) &&
              FlushFileBuffers(file);
    CloseHandle(file);
    return ok && written == bytes.size();
}

// Sizes as the lines show them: 1 KiB, 20 MiB.
std::string size_text(size_t size)
{
    char text[32];
    if (size >= 1024 * 1024)
        snprintf(text, sizeof text, "%u MiB", (unsigned)(size >> 20));
    else
        snprintf(text, sizeof text, "%u KiB", (unsigned)(size >> 10));
    return text;
}

// The line feeds of the file; -1 when it cannot be read.
long long count_lines(const char *path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    static char block[BLOCK_SIZE];
    long long lines = 0;
    DWORD count = 0;
    while (ReadFile(file, block, sizeof block, &count, nullptr) && count > 0) {
        const char *p = block;
        const char *end = block + count;
        while ((p = (const char *)memchr(p, '\n', (size_t)(end - p))) != nullptr) {
            lines++;
            p++;
        }
    }
    CloseHandle(file);
    return lines;
}

double time_baseline(const char *path, long long *lines)
{
    double start = seconds_now();
    *lines = count_lines(path);
    return (seconds_now() - start) * 1000.0;
}

// What read_queue_list does once it has the path.
double time_look(const char *path, QueueListSnapshot *seen)
{
    QueueListSplitter splitter;
    double start = seconds_now();
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    begin_queue_list_bytes(&splitter);
    release_queue_list_snapshot(seen);
    take_queue_list_snapshot(path, seen, &splitter);
    finish_queue_list_bytes(&splitter);
    if (seen->found != QUEUE_LIST_READ)
        transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    return (seconds_now() - start) * 1000.0;
}

double time_copy(const char *from, const char *to, bool *ok)
{
    double start = seconds_now();
    *ok = CopyFileA(from, to, FALSE) != 0;
    double ms = (seconds_now() - start) * 1000.0;
    DeleteFileA(to);
    return ms;
}

// The save over the file as seen read it; the file is written back after,
// and flushed.
double time_save(const std::string &path, const std::string &bytes, const QueueListSnapshot &seen,
                 bool *ok)
{
    char failure[QUEUE_LIST_FAILURE_SIZE] = "";
    double start = seconds_now();
    *ok = save_queue_list_file(path.c_str(), &seen, failure, sizeof failure) == 1;
    double ms = (seconds_now() - start) * 1000.0;
    if (!*ok)
        fprintf(stderr, "%s\n", failure);
    *ok = write_file(path, bytes) && *ok;
    return ms;
}

void print_row(const char *label, std::vector<double> values, const char *unit)
{
    std::sort(values.begin(), values.end());
    printf("  %-32s median %7.3f%s  p25-p75 %.3f-%.3f%s\n", label, quantile(values, 0.5), unit,
           quantile(values, 0.25), quantile(values, 0.75), unit);
}

void print_ratio(const char *label, std::vector<double> values, const char *meaning)
{
    std::sort(values.begin(), values.end());
    printf("%s: %.3fx median (p25-p75 %.3f-%.3fx), %s\n", label, quantile(values, 0.5),
           quantile(values, 0.25), quantile(values, 0.75), meaning);
}

// The rounds at one size; false when the file could not be written, read,
// copied or saved.
bool measure(size_t size, int rounds, const std::string &path)
{
    std::string copy = path + ".copy";
    std::string bytes = sample_bytes(size);
    if (!write_file(path, bytes)) {
        fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    QueueListSnapshot seen = {};
    std::vector<double> baseline, look, look_speed, copying, saving, save_time;
    long long lines = 0;
    bool ok = true;
    for (int i = -WARM_UP_ROUNDS; i < rounds && ok; i++) {
        bool copied = false;
        bool saved = false;
        double b = time_baseline(path.c_str(), &lines);
        double l = time_look(path.c_str(), &seen);
        double s = time_save(path, bytes, seen, &saved);
        double c = time_copy(path.c_str(), copy.c_str(), &copied);
        ok = copied && saved && seen.found == QUEUE_LIST_READ && lines > 0;
        if (i < 0)
            continue;
        baseline.push_back(b);
        look.push_back(l);
        look_speed.push_back(b / l);
        copying.push_back(c);
        saving.push_back(s);
        save_time.push_back(s / c);
    }
    release_queue_list_snapshot(&seen);
    DeleteFileA(path.c_str());
    if (!ok) {
        fprintf(stderr, "the file of %s could not be read, copied or saved\n",
                size_text(size).c_str());
        return false;
    }
    std::string at = " at " + size_text(size);
    printf("queue.lst of %s, %lld lines: %d rounds after %d warm-up rounds\n",
           size_text(size).c_str(), lines, rounds, WARM_UP_ROUNDS);
    print_row("ReadFile + memchr", baseline, " ms");
    print_row("start-up look", look, " ms");
    print_row("CopyFileA", copying, " ms");
    print_row("save_queue_list_file", saving, " ms");
    print_ratio(("start-up look against ReadFile + memchr" + at).c_str(), look_speed,
                "its speed (ReadFile + memchr time / start-up look time)");
    print_ratio(("save against CopyFileA" + at).c_str(), save_time,
                "its time (save time / CopyFileA time)");
    fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    int rounds = argc > 1 ? atoi(argv[1]) : 30;
    if (rounds < 1) {
        fprintf(stderr, "usage: queue_list_read_bench [ROUNDS]\n");
        return 2;
    }
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    std::string path = std::string(dir) + "queue-list-read-bench.lst";
    for (size_t size : FILE_SIZES) {
        if (!measure(size, rounds, path))
            return 1;
    }
    return 0;
}
