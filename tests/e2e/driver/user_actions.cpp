/*
 * Sends messages to a program one at a time, each from a helper thread, and polls for the outcome.
 * user_attach comes first; it borrows the process handle of the ProgramRun, which must stay open
 * meanwhile. user_send waits for the previous action, starts a new one and hands over to
 * user_settle, which frees the action once its thread has ended. A ScreenUser holds at most one
 * pending action.
 */
#include "tests/e2e/driver/user_actions.h"

#include "tests/e2e/driver/process_windows.h"

// Lives on the heap because the helper thread reads it after user_send may have returned. The text
// is a copy, so the caller's string need not outlive a blocked send.
struct PendingAction {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    bool has_text;
    std::wstring text;
    HANDLE thread;
};

namespace {

const DWORD POLL_MS = 5;

DWORD WINAPI send_from_thread(void *context)
{
    PendingAction *action = (PendingAction *)context;
    LPARAM lparam = action->has_text ? (LPARAM)action->text.c_str() : action->lparam;
    SendMessageW(action->window, action->message, action->wparam, lparam);
    return 0;
}

// The thread ends when SendMessageW returns, so a signalled thread handle means that the message
// was handled. Only then is the action deleted.
bool pending_done(ScreenUser *user)
{
    if (user->pending == nullptr)
        return true;
    if (WaitForSingleObject(user->pending->thread, 0) != WAIT_OBJECT_0)
        return false;
    CloseHandle(user->pending->thread);
    delete user->pending;
    user->pending = nullptr;
    return true;
}

bool exited(const ScreenUser &user)
{
    return WaitForSingleObject(user.process, 0) == WAIT_OBJECT_0;
}

}  // namespace

void user_attach(ScreenUser *user, const ProgramRun &run)
{
    user->process_id = run.info.dwProcessId;
    user->process = run.info.hProcess;
    user->pending = nullptr;
}

void user_detach(ScreenUser *user)
{
    // If the thread has not ended after two seconds, the action is left allocated, because the
    // thread may still be using it.
    if (user->pending != nullptr &&
        WaitForSingleObject(user->pending->thread, 2000) == WAIT_OBJECT_0) {
        CloseHandle(user->pending->thread);
        delete user->pending;
    }
    user->pending = nullptr;
}

Settled user_settle(ScreenUser *user, DWORD timeout_ms)
{
    DWORD start = now_ms();
    for (;;) {
        // Checked before the pending action, since an action that opened a box stays pending until
        // the box closes and would otherwise run into the timeout.
        if (find_message_box(user->process_id) != nullptr)
            return Settled::BOX_OPEN;
        if (pending_done(user))
            return exited(*user) ? Settled::EXITED : Settled::IDLE;
        if (exited(*user)) {
            user_detach(user);
            return Settled::EXITED;
        }
        if (now_ms() - start > timeout_ms)
            return Settled::TIMED_OUT;
        Sleep(POLL_MS);
    }
}

Settled user_send(ScreenUser *user, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                  const std::wstring *text)
{
    // Nothing is sent while a box is open or an earlier action is busy; a box has to be answered
    // through press_box_button.
    Settled before = user_settle(user, user->timeout_ms);
    if (before != Settled::IDLE)
        return before;
    PendingAction *action = new PendingAction{
        window, message, wparam, lparam, text != nullptr, text != nullptr ? *text : std::wstring(),
        nullptr};
    action->thread = CreateThread(nullptr, 0, send_from_thread, action, 0, nullptr);
    if (action->thread == nullptr) {
        delete action;
        return Settled::TIMED_OUT;
    }
    user->pending = action;
    return user_settle(user, user->timeout_ms);
}

HWND wait_message_box(const ScreenUser &user, DWORD timeout_ms)
{
    DWORD start = now_ms();
    for (;;) {
        HWND box = find_message_box(user.process_id);
        if (box != nullptr || exited(user) || now_ms() - start > timeout_ms)
            return box;
        Sleep(POLL_MS);
    }
}

bool press_box_button(ScreenUser *user, HWND box, int button, Settled *after)
{
    HWND control = GetDlgItem(box, button);
    if (control == nullptr)
        return false;
    // Posting returns at once, so the driver is not held up if the button's handler opens another
    // box.
    PostMessageA(control, BM_CLICK, 0, 0);
    DWORD start = now_ms();
    // Without this wait, user_settle could find the box just pressed and report BOX_OPEN for it.
    while (IsWindow(box) && IsWindowVisible(box) && now_ms() - start < user->timeout_ms)
        Sleep(POLL_MS);
    *after = user_settle(user, user->timeout_ms);
    return true;
}

HWND wait_ready_window(const ScreenUser &user, const std::string &caption, DWORD timeout_ms)
{
    DWORD start = now_ms();
    for (;;) {
        HWND window = find_visible_window(user.process_id, caption);
        DWORD_PTR ignored;
        // WM_NULL has no effect but is answered only by a thread that handles messages. This send
        // has its own timeout_ms, so the whole call can last about twice that long.
        if (window != nullptr &&
            SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeout_ms, &ignored))
            return window;
        if (exited(user) || now_ms() - start > timeout_ms)
            return nullptr;
        Sleep(1);
    }
}

HWND wait_visible_window(const ScreenUser &user, const std::string &caption, DWORD timeout_ms)
{
    DWORD start = now_ms();
    for (;;) {
        HWND window = find_visible_window(user.process_id, caption);
        if (window != nullptr || exited(user) || now_ms() - start > timeout_ms)
            return window;
        Sleep(1);
    }
}

const char *settled_name(Settled settled)
{
    switch (settled) {
    case Settled::IDLE:
        return "idle";
    case Settled::BOX_OPEN:
        return "a message box open";
    case Settled::EXITED:
        return "the program ended";
    default:
        return "still busy after the timeout";
    }
}
