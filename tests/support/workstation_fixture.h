// A scratch workstation for driving the main dialog in-process: its own
// HKLM with the batch service, installed products and existing queues, a
// project directory as the current directory (queue.lst is found there), the
// scripted user at the message boxes, and doubles for help and _close. What
// the user sees of the dialog is read by tests/support/control_readers.h.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/product_catalogue.h"
#include "tests/support/control_readers.h"
#include "tests/support/scratch_registry.h"
#include "tests/support/temp_dir.h"

class DialogWorkstationTest : public ScratchRegistryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A product whose installation key and executable are in place.
    void install(ProductCode code);
    // An existing queue of the batch service: a batch queue, or with a
    // destination ("\\NODE\queue" or "queue@NODE") a pipe queue.
    void make_queue(const std::string &name, const std::string &destination = "");
    void make_all_queues(ProductCode code);
    std::string queue_list_path() const
    {
        return project.path() + "queue.lst";
    }

    TempDir project;
    TempDir install_dir;

private:
    char previous_dir_[MAX_PATH] = {};
};

// The top-level window of this thread with this caption, or null.
HWND find_thread_window(const char *caption);

// The window stands where centring on the desktop puts it.
bool centred_on_desktop(HWND window);

// What the doubles saw: descriptors given to _close, help files opened.
const std::vector<int> &closed_descriptors();
const std::vector<std::string> &opened_help_files();

// One step of a user at the dialog; steps run one after another from the
// dialog's own message loop.
typedef std::function<void(HWND dialog)> DialogStep;

// Runs body (which opens the main dialog modally) while the steps are played
// on the dialog; answers what body answers. A dialog still open after the
// last step is a failure and is ended.
INT_PTR run_with_steps(const std::vector<DialogStep> &steps, const std::function<INT_PTR()> &body);
// The same for the main dialog alone; answers its end code.
INT_PTR run_main_dialog(const std::vector<DialogStep> &steps);

// The user's actions, by window messages.
void click(HWND dialog, int id);
// Picks entry index of a combo box as the user's choice does.
void pick_queue(HWND dialog, int index);
void pick_node(HWND dialog, int index);
// Types text into the node list and moves the focus away from it.
void type_node(HWND dialog, const std::string &text);

// Product indexes whose check mark is visible.
std::vector<int> visible_marks(HWND dialog);
