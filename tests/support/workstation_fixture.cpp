/*
 * Sets up the surroundings of the main dialog and plays a user's steps on it from a timer.
 * run_with_steps stores the steps and starts the timer; the modal loop inside body dispatches its
 * ticks to play_next_step, which finds the dialog by caption and runs one step per tick. The
 * steps, their position and the timer are shared by the whole program, so one run must end before
 * another begins. SetUp installs the doubles and TearDown takes them out again.
 */
#include "tests/support/workstation_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "common/product_flags.h"
#include "common/program_instance.h"
#include "common/resource_ids.h"
#include "common/system_calls.h"
#include "dialog/main_dialog.h"
#include "tests/support/product_executables.h"
#include "tests/support/scripted_user.h"

namespace {

const char QUEUES_KEY[] = "SOFTWARE\\Quorvantis\\Batch Service\\Queues\\";

std::vector<int> closed;
std::vector<std::string> help_opened;

// Reports success without closing anything, so the descriptor numbers a test uses need not be
// open.
int close_double(int descriptor)
{
    closed.push_back(descriptor);
    return 0;
}

BOOL WINAPI help_double(HWND, LPCSTR file, UINT command, ULONG_PTR data)
{
    EXPECT_EQ(command, (UINT)HELP_CONTENTS);
    EXPECT_EQ(data, 0u);
    help_opened.push_back(file);
    return TRUE;
}

// The modal run: steps, where they are, and the dialog they act on.
std::vector<DialogStep> pending_steps;
size_t next_step = 0;
// Zero while no timer runs, which tells run_with_steps whether there is still one to stop.
UINT_PTR step_timer = 0;

struct WindowSearch {
    const char *caption;
    HWND found;
};

// Returning FALSE ends the enumeration, so the first window with the caption wins. The buffer cuts
// captions to 63 characters, so a longer one can't be searched for.
BOOL CALLBACK match_caption(HWND window, LPARAM search_address)
{
    WindowSearch *search = (WindowSearch *)search_address;
    char caption[64];
    GetWindowTextA(window, caption, sizeof caption);
    if (strcmp(caption, search->caption) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND find_main_dialog()
{
    HWND dialog = find_thread_window("ZYN Queue Creation");
    // A dialog that exists but is not yet shown counts as absent, so no step acts on it while it
    // is still being set up.
    return dialog != nullptr && IsWindowVisible(dialog) ? dialog : nullptr;
}

// A tick that finds no visible dialog uses up no step; the timer simply tries again.
void CALLBACK play_next_step(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = find_main_dialog();
    if (dialog == nullptr)
        return;
    if (next_step < pending_steps.size()) {
        // The position moves on before the step runs. A step may open a modal loop of its own, and
        // a tick arriving there must play the next step instead of repeating this one.
        DialogStep step = pending_steps[next_step++];
        step(dialog);
        return;
    }
    KillTimer(nullptr, step_timer);
    step_timer = 0;
    ADD_FAILURE() << "the dialog is still open after the last step";
    // Ending the dialog lets the modal call inside body return, with -2 as its result, so the test
    // fails instead of hanging.
    EndDialog(dialog, -2);
}

}  // namespace

HWND find_thread_window(const char *caption)
{
    WindowSearch search = {caption, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), match_caption, (LPARAM)&search);
    return search.found;
}

bool centred_on_desktop(HWND window)
{
    RECT own;
    RECT desktop;
    GetWindowRect(window, &own);
    GetWindowRect(GetDesktopWindow(), &desktop);
    // On a desktop 1920 wide starting at 0, a window 400 wide must stand at (1920 - 400) / 2 =
    // 760.
    int left = desktop.left + ((desktop.right - desktop.left) - (own.right - own.left)) / 2;
    int top = desktop.top + ((desktop.bottom - desktop.top) - (own.bottom - own.top)) / 2;
    return own.left == left && own.top == top;
}

const std::vector<int> &closed_descriptors()
{
    return closed;
}

const std::vector<std::string> &opened_help_files()
{
    return help_opened;
}

void DialogWorkstationTest::SetUp()
{
    // The base class comes first because create_key below has to write to the scratch HKLM.
    ScratchRegistryTest::SetUp();
    scripted_user_install();
    system_calls.close_descriptor = close_double;
    system_calls.win_help = help_double;
    closed.clear();
    help_opened.clear();
    program_instance = GetModuleHandleA(nullptr);
    product_flag(FLAG_WRITE, FLAGS_ALL, nullptr);
    int32_t quiet = -1;
    product_flag(FLAG_WRITE, PRODUCT_NONE, &quiet);
    // With nothing after the equals sign, _putenv removes the variable, so the tester's own
    // environment has no influence.
    _putenv("PROJ_FILE=");
    _putenv("PROJ_ADDR=");
    GetCurrentDirectoryA(sizeof previous_dir_, previous_dir_);
    SetCurrentDirectoryA(project.path().c_str());
    create_key("SOFTWARE\\Quorvantis\\Batch Service");
}

void DialogWorkstationTest::TearDown()
{
    // Windows does not remove a process's current directory, so it is left before the project
    // member is destroyed, which happens after TearDown.
    SetCurrentDirectoryA(previous_dir_);
    restore_system_calls();
    ScratchRegistryTest::TearDown();
}

void DialogWorkstationTest::install(ProductCode code)
{
    for (const ProductExecutable &exe : PRODUCT_EXECUTABLES) {
        if (exe.code != code)
            continue;
        // For the row of zydraw.exe this makes the directory ZY_DRAW, enters its path under
        // ZY_DRAW\06.00, and puts a two-byte file at ZY_DRAW\bin\zydraw.exe.
        std::string dir = install_dir.make_dir(exe.key);
        set_string(std::string("SOFTWARE\\Quorvantis\\") + exe.key + "\\06.00", "PathName", dir);
        install_dir.write_file(std::string(exe.key) + "\\bin\\" + exe.file, "MZ");
        return;
    }
    ADD_FAILURE() << "no installation for product " << code;
}

void DialogWorkstationTest::make_queue(const std::string &name, const std::string &destination)
{
    std::string key = QUEUES_KEY + name;
    if (destination.empty()) {
        set_dword(key, "Kind", 1);
        set_string(key, "Interpreter", "cmd=C:\\windows\\system32\\cmd.exe");
        set_string(key, "Interpreter Name", "cmd");
    } else {
        set_dword(key, "Kind", 2);
        set_string(key, "Destination", destination);
    }
}

void DialogWorkstationTest::make_all_queues(ProductCode code)
{
    const ProductEntry *entry = product_entry(code);
    // Name 0 is passed over: an entry_count of 4 makes queues from names 1 to 3.
    for (int k = 1; k < entry->entry_count; k++)
        make_queue(entry->queue_names[k]);
}

INT_PTR run_main_dialog(const std::vector<DialogStep> &steps)
{
    return run_with_steps(steps, [] {
        return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                               main_dialog_proc, 0);
    });
}

INT_PTR run_with_steps(const std::vector<DialogStep> &steps, const std::function<INT_PTR()> &body)
{
    pending_steps = steps;
    next_step = 0;
    // Without a window the timer belongs to this thread, and its callback runs from whichever
    // message loop dispatches WM_TIMER, including the dialog's own.
    step_timer = SetTimer(nullptr, 0, 1, play_next_step);
    INT_PTR end_code = body();
    if (step_timer != 0)
        KillTimer(nullptr, step_timer);
    step_timer = 0;
    // Steps remain when the dialog closed earlier than the script expected.
    EXPECT_EQ(next_step, pending_steps.size()) << "steps left unplayed";
    MSG message;
    // KillTimer leaves ticks already in the queue; they are drained here so that none reaches the
    // next run.
    while (PeekMessageA(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
        ;
    return end_code;
}

void click(HWND dialog, int id)
{
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

namespace {

// CB_SETCURSEL does not notify the parent, so the notification is sent by hand, after the
// selection that its handler may read.
void pick(HWND dialog, int id, int index, WORD notification)
{
    HWND combo = GetDlgItem(dialog, id);
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, notification), (LPARAM)combo);
}

}  // namespace

void pick_queue(HWND dialog, int index)
{
    pick(dialog, IDC_QUEUE_LIST, index, CBN_SELCHANGE);
}

void pick_node(HWND dialog, int index)
{
    pick(dialog, IDC_NODE_LIST, index, CBN_SELENDOK);
}

void type_node(HWND dialog, const std::string &text)
{
    HWND combo = GetDlgItem(dialog, IDC_NODE_LIST);
    // The list must hold the focus first; otherwise moving it to the queue list would not count as
    // leaving the node list.
    SetFocus(combo);
    SetWindowTextA(combo, text.c_str());
    SetFocus(GetDlgItem(dialog, IDC_QUEUE_LIST));
}

std::vector<int> visible_marks(HWND dialog)
{
    std::vector<int> marks;
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        // IsWindowVisible also considers the parents, so a hidden dialog yields no marks at all.
        if (control_visible(dialog, ProductCatalogue[i].check_mark_id))
            marks.push_back(i);
    }
    return marks;
}
