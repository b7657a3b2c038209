// Start-up benchmark: how long trellis.exe takes from process start until
// its main dialog is on screen and answers messages, against the bare
// dialog program opening the same dialog from the same template ("-main"),
// the two started alternately in one run so that both meet the same
// machine. Usage: startup_bench RUNS BARE_DIALOG.EXE TRELLIS.EXE
// (trellis.exe is started in its own directory, on the workstation that the
// prefix holds; each start ends with Cancel, which changes nothing).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/resource_ids.h"
#include "tests/e2e/driver/dialog_controls.h"
#include "tests/e2e/driver/launch.h"
#include "tests/e2e/driver/user_actions.h"

namespace {

const DWORD READY_TIMEOUT_MS = 20000;

struct Subject {
    std::string program;
    std::string arguments;
    std::string caption;
    int close_button;
    DWORD close_code;
};

double seconds_now()
{
    static LARGE_INTEGER frequency{};
    if (frequency.QuadPart == 0)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return (double)counter.QuadPart / (double)frequency.QuadPart;
}

// Milliseconds from CreateProcessA until the dialog is ready; -1 on failure.
double time_start(const Subject &subject)
{
    std::string directory = subject.program.substr(0, subject.program.find_last_of('\\') + 1);
    LaunchRequest request{subject.program, subject.arguments, directory, {}, ""};
    ProgramRun run;
    ScreenUser user;
    DWORD error = 0;
    double start = seconds_now();
    if (!launch_program(request, &run, &error)) {
        fprintf(stderr, "cannot start %s: error %lu\n", subject.program.c_str(), error);
        return -1;
    }
    user_attach(&user, run);
    HWND dialog = wait_ready_window(user, subject.caption, READY_TIMEOUT_MS);
    double elapsed = (seconds_now() - start) * 1000.0;
    DWORD exit_code = 255;
    if (dialog != nullptr)
        click_control(&user, dialog, subject.close_button);
    bool ended = wait_program_exit(&run, READY_TIMEOUT_MS, &exit_code);
    user_detach(&user);
    end_program(&run);
    if (dialog == nullptr || !ended || exit_code != subject.close_code) {
        fprintf(stderr, "%s: no ready dialog or a wrong end (exit code %lu)\n",
                subject.program.c_str(), exit_code);
        return -1;
    }
    return elapsed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4 || atoi(argv[1]) < 1) {
        fprintf(stderr, "usage: startup_bench RUNS BARE_DIALOG.EXE TRELLIS.EXE\n");
        return 2;
    }
    int runs = atoi(argv[1]);
    Subject bare{argv[2], "-main", "ZYN Queue Creation", IDC_CANCEL_BUTTON, 1};
    Subject trellis{argv[3], "", "ZYN Queue Creation", IDC_CANCEL_BUTTON, 1};

    // One start of each first, so that neither pays for a cold cache alone.
    if (time_start(bare) < 0 || time_start(trellis) < 0)
        return 1;
    std::vector<double> bare_ms, trellis_ms, ratios;
    for (int i = 0; i < runs; i++) {
        double b = time_start(bare);
        double t = time_start(trellis);
        if (b < 0 || t < 0)
            return 1;
        bare_ms.push_back(b);
        trellis_ms.push_back(t);
        ratios.push_back(t / b);
    }
    printf("runs: %d (alternating, after one warm-up start of each)\n", runs);
    printf("bare dialog, median ms:      %.1f (min %.1f, max %.1f)\n", median(bare_ms),
           *std::min_element(bare_ms.begin(), bare_ms.end()),
           *std::max_element(bare_ms.begin(), bare_ms.end()));
    printf("trellis.exe, median ms:      %.1f (min %.1f, max %.1f)\n", median(trellis_ms),
           *std::min_element(trellis_ms.begin(), trellis_ms.end()),
           *std::max_element(trellis_ms.begin(), trellis_ms.end()));
    printf("ratio trellis/bare, median of the runs: %.3f\n", median(ratios));
    printf("ratio of the medians:                   %.3f\n", median(trellis_ms) / median(bare_ms));
    return 0;
}
