// trellis's start-up work above the bare dialog, part by part, each timed
// in a fresh process as a start of trellis.exe does it, in the same order:
// binding zynmount.dll, finding the products that need queues, the
// retrieving window (created, shown and painted before the two reads,
// destroyed after them), locating and reading queue.lst, and asking the
// batch service about every queue. The parts call trellis's own code; the
// main dialog and the loading of user32.dll, which the bare dialog does
// too, are not among them: the main dialog is made first, untimed, so that
// the retrieving window is the process's second window, as in trellis.
// Usage: startup_parts PROCESSES (the program is started that many times,
// in its own directory, which holds trellis's libraries as the start-up
// benchmark's does; each start times every part once and writes the times
// to its output, "-child FILE").
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "batch/machine_scan.h"
#include "batch/products_lacking_queues.h"
#include "bench/startup/timing.h"
#include "common/centre_dialog.h"
#include "common/program_instance.h"
#include "common/resource_ids.h"
#include "common/zynmount_binding.h"
#include "store/queue_list_file.h"
#include "tests/e2e/driver/launch.h"

namespace {

const DWORD CHILD_TIMEOUT_MS = 30000;

enum PartIndex {
    PART_ZYNMOUNT,
    PART_PRODUCTS,
    PART_RETRIEVING_WINDOW,
    PART_QUEUE_LIST,
    PART_MACHINE_SCAN,
    PART_COUNT
};

const char *const PART_NAMES[PART_COUNT] = {
    "zynmount.dll bound by its full path",
    "products needing queues (installed, queue keys)",
    "retrieving window (made, painted, destroyed)",
    "queue.lst located and read",
    "machine scan (every queue asked twice)",
};

INT_PTR CALLBACK inert_dialog_proc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

double elapsed_ms(double since)
{
    return (seconds_now() - since) * 1000.0;
}

// One start's parts, in the order of the dialog's start-up.
bool time_parts(double ms[PART_COUNT])
{
    program_instance = GetModuleHandleA(nullptr);
    HWND main_dialog = CreateDialogParamA(program_instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                          inert_dialog_proc, 0);
    double start = seconds_now();
    bool bound = bind_zynmount(nullptr) != 0;
    ms[PART_ZYNMOUNT] = elapsed_ms(start);

    start = seconds_now();
    int lacking[PRODUCT_COUNT];
    products_lacking_queues(lacking);
    ms[PART_PRODUCTS] = elapsed_ms(start);

    start = seconds_now();
    HWND retrieving = CreateDialogParamA(program_instance, MAKEINTRESOURCEA(IDD_RETRIEVING),
                                         nullptr, centre_dialog_proc, 0);
    if (retrieving != nullptr) {
        ShowWindow(retrieving, SW_SHOWNOACTIVATE);
        UpdateWindow(retrieving);
    }
    ms[PART_RETRIEVING_WINDOW] = elapsed_ms(start);

    start = seconds_now();
    read_queue_list();
    ms[PART_QUEUE_LIST] = elapsed_ms(start);

    start = seconds_now();
    scan_machine_queues();
    ms[PART_MACHINE_SCAN] = elapsed_ms(start);

    start = seconds_now();
    if (retrieving != nullptr)
        DestroyWindow(retrieving);
    ms[PART_RETRIEVING_WINDOW] += elapsed_ms(start);
    zynmount_unmount_all();
    if (main_dialog != nullptr)
        DestroyWindow(main_dialog);
    return bound && retrieving != nullptr && main_dialog != nullptr;
}

int run_child(const char *output)
{
    double ms[PART_COUNT];
    if (!time_parts(ms)) {
        fprintf(stderr, "zynmount.dll or a window could not be had\n");
        return 1;
    }
    FILE *file = fopen(output, "w");
    if (file == nullptr)
        return 1;
    for (int i = 0; i < PART_COUNT; i++)
        fprintf(file, "%d %.4f\n", i, ms[i]);
    return fclose(file) == 0 ? 0 : 1;
}

// One start of this program as a child; false when it failed.
bool run_start(const std::string &program, const std::string &output,
               std::vector<double> times[PART_COUNT])
{
    std::string directory = program.substr(0, program.find_last_of('\\') + 1);
    LaunchRequest request{program, "-child \"" + output + "\"", directory, {}, ""};
    ProgramRun run;
    DWORD error = 0;
    DWORD exit_code = 1;
    if (!launch_program(request, &run, &error) ||
        !wait_program_exit(&run, CHILD_TIMEOUT_MS, &exit_code) || exit_code != 0) {
        end_program(&run);
        fprintf(stderr, "a start failed (error %lu, exit code %lu)\n", error, exit_code);
        return false;
    }
    end_program(&run);
    FILE *file = fopen(output.c_str(), "r");
    if (file == nullptr)
        return false;
    int index = 0;
    double ms = 0;
    int read = 0;
    while (fscanf(file, "%d %lf", &index, &ms) == 2 && index >= 0 && index < PART_COUNT) {
        times[index].push_back(ms);
        read++;
    }
    fclose(file);
    return read == PART_COUNT;
}

void print_part(const char *label, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    printf("  %-48s median %6.2f ms   p25-p75 %.2f-%.2f ms\n", label, quantile(ms, 0.5),
           quantile(ms, 0.25), quantile(ms, 0.75));
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[1], "-child") == 0)
        return run_child(argv[2]);
    if (argc != 2 || atoi(argv[1]) < 1) {
        fprintf(stderr, "usage: startup_parts PROCESSES\n");
        return 2;
    }
    int processes = atoi(argv[1]);
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    std::string output = std::string(temp) + "startup-parts.txt";
    std::vector<double> times[PART_COUNT];
    for (int i = 0; i < processes; i++) {
        if (!run_start(program, output, times))
            return 1;
    }
    DeleteFileA(output.c_str());
    printf("start-up parts, each start in a fresh process: %d starts\n", processes);
    std::vector<double> sums(times[0].size(), 0.0);
    for (int part = 0; part < PART_COUNT; part++) {
        print_part(PART_NAMES[part], times[part]);
        for (size_t i = 0; i < sums.size(); i++)
            sums[i] += times[part][i];
    }
    print_part("all of them", sums);
    return 0;
}
