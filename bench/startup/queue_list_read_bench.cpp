// Reading a 20 MiB queue.lst under Wine: the reader that fills queue_config
// from a path (read_queue_list_file: the file's bytes in binary, cut into
// lines and judged), against ReadFile and memchr over the same file in
// blocks of the same size, the least a program can do to find its lines.
// The two alternate, after a warm-up that brings the file into the cache.
// For comparison it also times the look that the dialog's start-up takes
// (the same lines and the digest the save compares with).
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
#include "store/queue_list_bytes.h"
#include "store/queue_list_snapshot.h"

namespace {

const size_t FILE_SIZE = 20 * 1024 * 1024;
const DWORD BLOCK_SIZE = 16384;  // the reader's block
const int WARM_UP_ROUNDS = 3;

// The sample's lines, repeated up to the size.
bool write_file(const std::string &path)
{
    std::string bytes;
    while (bytes.size() < FILE_SIZE)
        bytes.append(QUEUE_LIST_SAMPLE, sizeof QUEUE_LIST_SAMPLE - 1);
    bytes.resize(FILE_SIZE);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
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

double time_reader(const char *path)
{
    double start = seconds_now();
    read_queue_list_file(path);
    return (seconds_now() - start) * 1000.0;
}

double time_snapshot(const char *path)
{
    QueueListSnapshot snapshot;
    QueueListSplitter splitter;
    double start = seconds_now();
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    begin_queue_list_bytes(&splitter);
    take_queue_list_snapshot(path, &snapshot, &splitter);
    finish_queue_list_bytes(&splitter);
    return (seconds_now() - start) * 1000.0;
}

void print_row(const char *label, std::vector<double> values, const char *unit)
{
    std::sort(values.begin(), values.end());
    printf("  %-36s median %7.3f%s  p25-p75 %.3f-%.3f%s\n", label, quantile(values, 0.5), unit,
           quantile(values, 0.25), quantile(values, 0.75), unit);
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
    if (!write_file(path)) {
        fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    long long lines = 0;
    for (int i = 0; i < WARM_UP_ROUNDS; i++) {
        time_baseline(path.c_str(), &lines);
        time_reader(path.c_str());
        time_snapshot(path.c_str());
    }
    std::vector<double> baseline, reader, snapshot, reader_ratio, snapshot_ratio;
    for (int i = 0; i < rounds; i++) {
        double b = time_baseline(path.c_str(), &lines);
        double r = time_reader(path.c_str());
        double s = time_snapshot(path.c_str());
        baseline.push_back(b);
        reader.push_back(r);
        snapshot.push_back(s);
        reader_ratio.push_back(b / r);
        snapshot_ratio.push_back(b / s);
    }
    DeleteFileA(path.c_str());
    if (lines <= 0) {
        fprintf(stderr, "the file could not be read\n");
        return 1;
    }
    printf("queue.lst of %u MiB, %lld lines: %d rounds after %d warm-up rounds\n",
           (unsigned)(FILE_SIZE >> 20), lines, rounds, WARM_UP_ROUNDS);
    print_row("ReadFile + memchr", baseline, " ms");
    print_row("read_queue_list_file", reader, " ms");
    print_row("speed against ReadFile + memchr", reader_ratio, "x");
    print_row("start-up look (lines and digest)", snapshot, " ms");
    print_row("its speed against ReadFile + memchr", snapshot_ratio, "x");
    return 0;
}
