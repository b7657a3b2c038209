// Reading a large queue.lst of mixed lines, against a plain fgets loop over
// the same file as the baseline. The reader must keep at least half the
// baseline's throughput and its memory must not grow with the file.
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/queue_list_sample.h"
#include "store/queue_list_bytes.h"

namespace {

const size_t MEGABYTE = 1024 * 1024;

// The sample's lines, repeated until the file has the size asked for.
std::string make_file(size_t megabytes)
{
    char path[] = "/tmp/queue-list-bench-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        abort();
    FILE *f = fdopen(fd, "wb");
    const size_t sample_size = sizeof QUEUE_LIST_SAMPLE - 1;
    for (size_t written = 0; written < megabytes * MEGABYTE; written += sample_size)
        fputs(QUEUE_LIST_SAMPLE, f);
    fclose(f);
    return path;
}

const std::string &file_of(size_t megabytes)
{
    static std::string ten = make_file(10);
    static std::string forty = make_file(40);
    return megabytes == 10 ? ten : forty;
}

long max_rss_kb()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_fgets_baseline(benchmark::State &state)
{
    const std::string &path = file_of(static_cast<size_t>(state.range(0)));
    size_t lines = 0;
    for (auto _ : state) {
        FILE *f = fopen(path.c_str(), "r");
        char line[QUEUE_LIST_LINE_SIZE];
        while (fgets(line, sizeof line, f) != nullptr)
            lines++;
        fclose(f);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * MEGABYTE);
}

void BM_read_queue_list(benchmark::State &state)
{
    const std::string &path = file_of(static_cast<size_t>(state.range(0)));
    long rss_before = max_rss_kb();
    for (auto _ : state)
        read_queue_list_file(path.c_str());
    state.SetBytesProcessed(state.iterations() * state.range(0) * MEGABYTE);
    state.counters["max_rss_growth_kb"] = static_cast<double>(max_rss_kb() - rss_before);
}

}  // namespace

BENCHMARK(BM_fgets_baseline)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_queue_list)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    unlink(file_of(10).c_str());
    unlink(file_of(40).c_str());
    return 0;
}
