// The run command's hands on the sample workstation. "queues" prints what
// the batch service holds; "typical [-q] TRELLIS [SHOTS]" starts trellis.exe
// (in quiet mode with -q, as a log-on script does) and performs the typical
// run as an administrator does it (ZY_Clash, "Remote Node:" on ALL, SRV1, OK,
// Yes), saving a picture of trellis.exe's windows at each step into SHOTS
// when given, then prints the queues; in quiet mode an end with code 4
// (nothing to do) is a run as expected too; "picture TRELLIS BMP"
// saves a picture of the main dialog with ZY_Clash being configured, then
// cancels; "report-picture TRELLIS BMP" has the batch service refuse two of
// ZY_Clash's queues, creates them (keeping queue.lst as it is) and saves a
// picture of the end-of-pass report. Exit code 0 when the run went as
// expected.
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/resource_ids.h"
#include "tests/e2e/driver/dialog_controls.h"
#include "tests/e2e/driver/launch.h"
#include "tests/e2e/driver/process_windows.h"
#include "tests/e2e/driver/screen_capture.h"
#include "tests/e2e/driver/user_actions.h"
#include "tests/e2e/driver/workstation.h"
#include "tests/support/control_readers.h"

namespace {

const DWORD REPAINT_MS = 400;
const DWORD WAIT_MS = 20000;

struct Session {
    ScreenUser user;
    std::string shots;
    int step = 0;
    int picture = 0;
    bool failed = false;
};

void shoot(Session *session, const char *name)
{
    session->picture++;
    if (session->shots.empty())
        return;
    Sleep(REPAINT_MS);
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\%02d-%s.bmp", session->shots.c_str(), session->picture, name);
    if (!save_program_bmp(path, session->user.process_id))
        printf("  (no picture of trellis.exe's windows for %s)\n", name);
}

void step(Session *session, const char *what, Settled got, Settled wanted)
{
    printf("%d. %s\n", ++session->step, what);
    if (got != wanted && !(wanted == Settled::IDLE && got == Settled::EXITED)) {
        printf("   unexpected: %s\n", settled_name(got));
        session->failed = true;
    }
}

bool answer_box(Session *session, const char *name, const char *expected, int button)
{
    HWND box = wait_message_box(session->user, WAIT_MS);
    if (box == nullptr) {
        printf("   no message box appeared\n");
        return false;
    }
    shoot(session, name);
    std::string text = message_box_text(box);
    printf("   \"%s\": %s\n", window_caption(box).c_str(), text.c_str());
    Settled after;
    press_box_button(&session->user, box, button, &after);
    return text == expected;
}

int print_queues()
{
    printf("Queues of the batch service:\n%s", describe_queues(service_queues()).c_str());
    return 0;
}

int typical_run(const std::string &trellis, const std::string &shots, bool quiet)
{
    Session session;
    session.shots = shots;
    std::string directory = trellis.substr(0, trellis.find_last_of('\\') + 1);
    LaunchRequest request{trellis, quiet ? "-q" : "", directory, {}, ""};
    ProgramRun run;
    DWORD error = 0;
    if (!launch_program(request, &run, &error)) {
        printf("cannot start %s: error %lu\n", trellis.c_str(), error);
        return 1;
    }
    user_attach(&session.user, run);

    HWND dialog = wait_ready_window(session.user, "ZYN Queue Creation", WAIT_MS);
    DWORD exit_code = 255;
    if (dialog == nullptr && quiet && wait_program_exit(&run, 0, &exit_code) && exit_code == 4) {
        printf("trellis.exe -q ended with exit code 4: no installed product lacks a queue\n\n");
        user_detach(&session.user);
        end_program(&run);
        print_queues();
        return 0;
    }
    if (dialog == nullptr) {
        HWND box = find_message_box(run.info.dwProcessId);
        printf("the main dialog did not open%s%s\n", box ? ": " : "",
               box ? message_box_text(box).c_str() : "");
        end_program(&run);
        return 1;
    }
    printf("%d. trellis.exe%s shows \"ZYN Queue Creation\"\n", ++session.step, quiet ? " -q" : "");
    shoot(&session, "main-dialog");

    if (!control_enabled(dialog, IDC_PRODUCT_CLASH)) {
        printf("   ZY_Clash already has all its queues (an earlier run made them)\n");
        step(&session, "tick \"Enable all for configuration\" to configure it again",
             click_control(&session.user, dialog, IDC_ENABLE_ALL), Settled::IDLE);
    }
    step(&session, "click ZY_Clash", click_control(&session.user, dialog, IDC_PRODUCT_CLASH),
         Settled::IDLE);
    shoot(&session, "zy-clash");
    if (control_checked(dialog, IDC_REMOTE_NODE))
        printf("   \"Remote Node:\" is ticked already: queue.lst gives ZY_Clash a node\n");
    else
        step(&session, "tick \"Remote Node:\" with ALL selected",
             click_control(&session.user, dialog, IDC_REMOTE_NODE), Settled::IDLE);
    shoot(&session, "remote-node");
    step(&session, "type SRV1 into the node field",
         type_into_combo(&session.user, dialog, IDC_NODE_LIST, "SRV1"), Settled::IDLE);
    step(&session, "move the focus on", move_focus_on(&session.user, dialog), Settled::IDLE);
    shoot(&session, "node-srv1");
    step(&session, "click OK", click_control(&session.user, dialog, IDC_OK_BUTTON),
         Settled::BOX_OPEN);
    if (!answer_box(&session, "save-question", "Save configuration data to queue.lst file?", IDYES))
        session.failed = true;

    HWND progress = wait_visible_window(session.user, "ZYN Create Queues Message", 3000);
    if (progress != nullptr) {
        printf("%d. the queues are created under \"ZYN Create Queues Message\"\n", ++session.step);
        shoot(&session, "creating-queues");
    }
    for (HWND box; (box = wait_message_box(session.user, 500)) != nullptr;) {
        printf("%d. a message appears\n", ++session.step);
        answer_box(&session, "message", "", IDOK);
        session.failed = true;
    }
    if (!wait_program_exit(&run, WAIT_MS, &exit_code))
        printf("trellis.exe did not end\n");
    printf("trellis.exe ended with exit code %lu\n\n", exit_code);
    user_detach(&session.user);
    end_program(&run);
    print_queues();
    return session.failed || exit_code != 0 ? 1 : 0;
}

// trellis.exe started from its own directory for a picture, the person at
// it attached; false when it could not be started.
bool start_for_picture(const std::string &trellis, ProgramRun *run, ScreenUser *user)
{
    std::string directory = trellis.substr(0, trellis.find_last_of('\\') + 1);
    LaunchRequest request{trellis, "", directory, {}, ""};
    DWORD error = 0;
    if (!launch_program(request, run, &error)) {
        printf("cannot start %s: error %lu\n", trellis.c_str(), error);
        return false;
    }
    user_attach(user, *run);
    return true;
}

// Its exit code once it has ended (255 when it did not), the person detached.
DWORD end_of_picture(ProgramRun *run, ScreenUser *user)
{
    DWORD exit_code = 255;
    wait_program_exit(run, WAIT_MS, &exit_code);
    user_detach(user);
    end_program(run);
    return exit_code;
}

int dialog_picture(const std::string &trellis, const std::string &bmp)
{
    ProgramRun run;
    ScreenUser user;
    if (!start_for_picture(trellis, &run, &user))
        return 1;
    HWND dialog = wait_ready_window(user, "ZYN Queue Creation", WAIT_MS);
    bool saved = false;
    if (dialog != nullptr && click_control(&user, dialog, IDC_PRODUCT_CLASH) == Settled::IDLE) {
        Sleep(REPAINT_MS);
        saved = save_program_bmp(bmp, run.info.dwProcessId);
        click_control(&user, dialog, IDC_CANCEL_BUTTON);
    }
    DWORD exit_code = end_of_picture(&run, &user);
    if (!saved)
        printf("no picture of the main dialog\n");
    return saved && exit_code == 1 ? 0 : 1;
}

const char TEST_SETTINGS_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service\\Test Settings";

// The refusals the report picture shows: the batch service's statuses for
// two of ZY_Clash's queues.
const struct {
    const char *setting;
    DWORD status;
} REFUSALS[] = {
    {"4:ZYclash_server", ERROR_INVALID_PARAMETER},
    {"4:ZYclash_checker", ERROR_DISK_FULL},
};

void set_refusals(bool on)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, TEST_SETTINGS_KEY, 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    for (const auto &refusal : REFUSALS) {
        if (on)
            RegSetValueExA(key, refusal.setting, 0, REG_DWORD, (const BYTE *)&refusal.status,
                           sizeof refusal.status);
        else
            RegDeleteValueA(key, refusal.setting);
    }
    RegCloseKey(key);
}

int report_picture(const std::string &trellis, const std::string &bmp)
{
    ProgramRun run;
    ScreenUser user;
    set_refusals(true);
    if (!start_for_picture(trellis, &run, &user)) {
        set_refusals(false);
        return 1;
    }
    HWND dialog = wait_ready_window(user, "ZYN Queue Creation", WAIT_MS);
    bool saved = false;
    if (dialog != nullptr) {
        if (!control_enabled(dialog, IDC_PRODUCT_CLASH))
            click_control(&user, dialog, IDC_ENABLE_ALL);
        click_control(&user, dialog, IDC_PRODUCT_CLASH);
        Settled settled;
        HWND box = click_control(&user, dialog, IDC_OK_BUTTON) == Settled::BOX_OPEN
                       ? wait_message_box(user, WAIT_MS)
                       : nullptr;
        // The save question: No keeps the sample's queue.lst as it is.
        if (box != nullptr)
            press_box_button(&user, box, IDNO, &settled);
        box = wait_message_box(user, WAIT_MS);
        if (box != nullptr &&
            message_box_text(box).find("These queues were not created as asked:") == 0) {
            Sleep(REPAINT_MS);
            saved = save_program_bmp(bmp, run.info.dwProcessId);
        }
        if (box != nullptr)
            press_box_button(&user, box, IDOK, &settled);
    }
    DWORD exit_code = end_of_picture(&run, &user);
    set_refusals(false);
    if (!saved)
        printf("no picture of the end-of-pass report\n");
    return saved && exit_code == 3 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "queues" && argc == 2)
        return print_queues();
    if (mode == "typical") {
        bool quiet = argc > 2 && std::string(argv[2]) == "-q";
        int first = quiet ? 3 : 2;
        if (argc == first + 1 || argc == first + 2)
            return typical_run(argv[first], argc == first + 2 ? argv[first + 1] : "", quiet);
    }
    if (mode == "picture" && argc == 4)
        return dialog_picture(argv[2], argv[3]);
    if (mode == "report-picture" && argc == 4)
        return report_picture(argv[2], argv[3]);
    fprintf(stderr,
            "usage: sample_session queues | typical [-q] TRELLIS.EXE [SHOTS-DIR] |"
            " picture TRELLIS.EXE BMP | report-picture TRELLIS.EXE BMP\n");
    return 2;
}
