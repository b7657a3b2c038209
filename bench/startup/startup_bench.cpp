// Start-up benchmark, three comparisons of whole processes, each made of
// alternating pairs after a warm-up, so that both programs of a pair meet the
// same machine:
// - trellis.exe from CreateProcessA until its main dialog is on screen and
//   answers messages, against bare_dialog.exe opening the same dialog from
//   the same template ("-main"); each start ends with Cancel, which changes
//   nothing;
// - "trellis.exe -q" on a workstation where no installed product lacks a
//   queue, until it has ended with exit code 4, against exit_at_once.exe;
// - "trellis.exe -list" on that workstation, until it has ended, against
//   reg.exe listing the same queue keys with their values ("reg query ...
//   /s"), both writing to a file, as a script that collects them would.
// The queues the last two need are added for them and removed afterwards.
// Usage: startup_bench PAIRS DIRECTORY (the directory holds the three
// programs; each is started in it, on the workstation that the prefix holds).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/startup/every_queue.h"
#include "bench/startup/timing.h"
#include "common/resource_ids.h"
#include "tests/e2e/driver/dialog_controls.h"
#include "tests/e2e/driver/launch.h"
#include "tests/e2e/driver/user_actions.h"
#include "tests/e2e/driver/workstation.h"

namespace {

const DWORD READY_TIMEOUT_MS = 20000;
const int WARM_UP_PAIRS = 5;
const DWORD CANCEL_CODE = 1;
const DWORD NOTHING_TO_DO_CODE = 4;

// A program started for one timing: until its dialog is ready (caption set),
// or until it ends (caption empty).
struct Subject {
    std::string name;
    std::string program;
    std::string arguments;
    std::string caption;
    DWORD exit_code;
    std::string output_file;  // made anew for its standard output; "" for none
};

// Milliseconds from CreateProcessA until the subject is ready or has ended;
// -1 on failure, after saying what went wrong.
double time_start(const Subject &subject)
{
    std::string directory = subject.program.substr(0, subject.program.find_last_of('\\') + 1);
    LaunchRequest request{subject.program, subject.arguments, directory, {}, subject.output_file};
    ProgramRun run;
    ScreenUser user;
    DWORD error = 0;
    double start = seconds_now();
    if (!launch_program(request, &run, &error)) {
        fprintf(stderr, "cannot start %s: error %lu\n", subject.program.c_str(), error);
        return -1;
    }
    HWND dialog = nullptr;
    double elapsed;
    DWORD exit_code = 255;
    bool ended;
    if (subject.caption.empty()) {
        ended = wait_program_exit(&run, READY_TIMEOUT_MS, &exit_code);
        elapsed = (seconds_now() - start) * 1000.0;
    } else {
        user_attach(&user, run);
        dialog = wait_ready_window(user, subject.caption, READY_TIMEOUT_MS);
        elapsed = (seconds_now() - start) * 1000.0;
        if (dialog != nullptr)
            click_control(&user, dialog, IDC_CANCEL_BUTTON);
        ended = wait_program_exit(&run, READY_TIMEOUT_MS, &exit_code);
        user_detach(&user);
    }
    end_program(&run);
    if ((!subject.caption.empty() && dialog == nullptr) || !ended ||
        exit_code != subject.exit_code) {
        fprintf(stderr, "%s: %s (exit code %lu, expected %lu)\n", subject.name.c_str(),
                ended ? "a wrong end" : "no ready dialog or no end", exit_code, subject.exit_code);
        return -1;
    }
    return elapsed;
}

void print_times(const char *label, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    printf("  %-22s median %6.1f ms   p25-p75 %.1f-%.1f ms\n", label, quantile(ms, 0.5),
           quantile(ms, 0.25), quantile(ms, 0.75));
}

void print_ratios(std::vector<double> ratios)
{
    std::sort(ratios.begin(), ratios.end());
    printf("  %-22s median %6.3f      p25-p75 %.3f-%.3f\n", "ratio, pair by pair",
           quantile(ratios, 0.5), quantile(ratios, 0.25), quantile(ratios, 0.75));
}

// Times the pairs (baseline, then subject) after the warm-up pairs; false
// when a start failed.
bool compare(const char *title, const Subject &baseline, const Subject &subject, int pairs)
{
    for (int i = 0; i < WARM_UP_PAIRS; i++) {
        if (time_start(baseline) < 0 || time_start(subject) < 0)
            return false;
    }
    std::vector<double> baseline_ms, subject_ms, ratios;
    for (int i = 0; i < pairs; i++) {
        double b = time_start(baseline);
        double s = time_start(subject);
        if (b < 0 || s < 0)
            return false;
        baseline_ms.push_back(b);
        subject_ms.push_back(s);
        ratios.push_back(s / b);
    }
    printf("%s: %d pairs after %d warm-up pairs\n", title, pairs, WARM_UP_PAIRS);
    print_times(baseline.name.c_str(), baseline_ms);
    print_times(subject.name.c_str(), subject_ms);
    print_ratios(ratios);
    fflush(stdout);
    return true;
}

// The queue keys the workstation holds.
int queue_key_count()
{
    HKEY queues;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, QUEUES_KEY, 0, KEY_READ, &queues) != ERROR_SUCCESS)
        return 0;
    DWORD count = 0;
    if (RegQueryInfoKeyA(queues, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        count = 0;
    RegCloseKey(queues);
    return (int)count;
}

std::string system_program(const char *name)
{
    char dir[MAX_PATH] = "";
    UINT length = GetSystemDirectoryA(dir, sizeof dir);
    if (length == 0 || length >= sizeof dir)
        return name;
    return std::string(dir) + "\\" + name;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || atoi(argv[1]) < 1) {
        fprintf(stderr, "usage: startup_bench PAIRS DIRECTORY\n");
        return 2;
    }
    int pairs = atoi(argv[1]);
    std::string dir = std::string(argv[2]) + "\\";
    const char *caption = "ZYN Queue Creation";
    Subject bare{
        "bare_dialog.exe -main", dir + "bare_dialog.exe", "-main", caption, CANCEL_CODE, ""};
    Subject trellis{"trellis.exe", dir + "trellis.exe", "", caption, CANCEL_CODE, ""};
    Subject at_once{"exit_at_once.exe", dir + "exit_at_once.exe", "", "", 0, ""};
    Subject quiet{"trellis.exe -q", dir + "trellis.exe", "-q", "", NOTHING_TO_DO_CODE, ""};
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    std::string output = std::string(temp) + "startup-bench-output.txt";
    Subject reg_query{"reg query of the keys",
                      system_program("reg.exe"),
                      std::string("query \"HKLM\\") + QUEUES_KEY + "\" /s",
                      "",
                      0,
                      output};
    Subject listing{"trellis.exe -list", dir + "trellis.exe", "-list", "", 0, output};

    // Queues left by an interrupted run would leave trellis nothing to do.
    remove_added_queues();
    if (!compare("start-up until the main dialog answers", bare, trellis, pairs))
        return 1;
    if (!add_every_queue()) {
        fprintf(stderr, "cannot add the queues for the quiet run\n");
        remove_added_queues();
        return 1;
    }
    bool done = compare("-q with nothing to do, until the end", at_once, quiet, pairs);
    if (done) {
        std::string title = "-list against reg query of the same " +
                            std::to_string(queue_key_count()) + " keys, until the end";
        done = compare(title.c_str(), reg_query, listing, pairs);
    }
    remove_added_queues();
    DeleteFileA(output.c_str());
    return done ? 0 : 1;
}
