/*
 * Drives the main dialog the way a user would and checks its controls, message boxes, end code and
 * saved data. A case first arranges the workstation (installed products, existing queues,
 * queue.lst), then hands run_main_dialog a list of steps that act on the open dialog, and looks at
 * what is left after it returns. A node travels from the control to the working copy in
 * edit_records, to the store read by transfer_queue_config and, after a Yes, to queue.lst, so the
 * checks name the place they mean. Answers to message boxes are queued beforehand, in the order in
 * which the boxes will appear.
 */
#include "dialog/main_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/products_lacking_queues.h"
#include "common/product_flags.h"
#include "common/resource_ids.h"
#include "store/config_state.h"
#include "tests/support/scripted_user.h"
#include "tests/support/workstation_fixture.h"

namespace {

// These are positions in ProductCatalogue and edit_records, not product codes. ZYN2D is at index
// 11 while its code is 17, so mixing the two would reach another row or run past the end.
const int CLASH = 0;
const int DATA = 1;
const int MODEL = 6;
const int PROJEC = 7;
const int REPORT = 8;
const int ZYN2D = 11;

typedef std::vector<std::string> Texts;

// Looks in the store and not in edit_records, which lets a case tell a node that was passed on
// from one that is still just an edit in the dialog.
std::string stored_node(ProductCode code, int slot)
{
    NodeSlots nodes = {};
    int32_t overwrite[MAX_QUEUE_SLOTS] = {};
    transfer_queue_config(CONFIG_LOAD, code, nodes, overwrite);
    return nodes[slot];
}

int32_t flag_of(ProductCode code)
{
    // No case expects -5, so a read that left the value alone would fail the comparison instead of
    // passing for a cleared flag.
    int32_t value = -5;
    product_flag(FLAG_READ, code, &value);
    return value;
}

void expect_slot(int product, int slot, int32_t remote, const std::string &node)
{
    // Loops call this for up to nine slots from the same line, so the trace is what tells which
    // one failed.
    SCOPED_TRACE(testing::Message() << "product " << product << " slot " << slot);
    EXPECT_EQ(edit_records[product].remote[slot], remote);
    EXPECT_EQ(edit_records[product].node[slot], node);
}

// The hooks recognise the retrieving window by this caption. It has to stay different from the
// main dialog's "ZYN Queue Creation", or the paints and the destruction of the two windows would
// be mixed up.
const char RETRIEVING_CAPTION[] = "ZYN Queue Configure";

std::string caption_of(HWND window)
{
    // Starts empty, so a null window gives an empty caption. Longer captions are cut to 63
    // characters and a terminator, which is ample for the ones compared here.
    char caption[64] = "";
    if (window != nullptr)
        GetWindowTextA(window, caption, sizeof caption);
    return caption;
}

// What the windows of this thread went through, seen from hooks: which
// were activated, and how the retrieving window looked when it was painted.
struct WindowHistory {
    std::vector<std::string> activated;
    int retrieving_paints = 0;
    bool retrieving_painted_visible = false;
    bool retrieving_painted_centred = false;
    bool retrieving_destroyed = false;
};
// A hook procedure has a fixed signature with no room for a pointer to the case's own data, so the
// record is shared at file level. The case resets it before it installs the hooks.
WindowHistory history;

LRESULT CALLBACK watch_activation(int code, WPARAM wparam, LPARAM lparam)
{
    HWND window = (HWND)wparam;
    // Only this thread's windows count: windows of other test programs on
    // the same desktop are seen being activated too, and null stands for
    // no window at all.
    if (code == HCBT_ACTIVATE && window != nullptr &&
        GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
        history.activated.push_back(caption_of(window));
    // The caption can still be read here because the hook is called before the window is
    // destroyed.
    if (code == HCBT_DESTROYWND && caption_of(window) == RETRIEVING_CAPTION)
        history.retrieving_destroyed = true;
    // The result is passed on as it is: a nonzero return from this kind of hook would stop the
    // activation or the destruction that is being watched.
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK watch_paint(int code, WPARAM wparam, LPARAM lparam)
{
    const CWPSTRUCT *sent = (const CWPSTRUCT *)lparam;
    // The code is tested first because lparam points to a message record when it is HC_ACTION.
    // This hook sees messages that are sent, not those taken from the queue and dispatched, so
    // what it counts is a paint forced at once, as UpdateWindow does.
    if (code == HC_ACTION && sent->message == WM_PAINT &&
        caption_of(sent->hwnd) == RETRIEVING_CAPTION) {
        history.retrieving_paints++;
        // A later paint overwrites these two answers, so they describe the last paint and not the
        // first.
        history.retrieving_painted_visible = IsWindowVisible(sent->hwnd) != 0;
        history.retrieving_painted_centred = centred_on_desktop(sent->hwnd);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

class MainDialog : public DialogWorkstationTest {};

}  // namespace

TEST_F(MainDialog, StartUpOffersInstalledProductsThatLackAQueue)
{
    install(PRODUCT_CLASH);
    install(PRODUCT_MODEL);
    make_all_queues(PRODUCT_MODEL);
    install(PRODUCT_PROJEC);
    make_all_queues(PRODUCT_PROJEC);
    // One missing queue out of the eight is enough for ZY_Projec to be offered, while ZY_Model,
    // with its full set, is not.
    delete_key("SOFTWARE\\Quorvantis\\Batch Service\\Queues\\ZY_TLprop");

    INT_PTR end_code = run_main_dialog({[](HWND dialog) {
        for (int i = 0; i < PRODUCT_COUNT; i++) {
            SCOPED_TRACE(ProductCatalogue[i].display_name);
            EXPECT_EQ(control_enabled(dialog, ProductCatalogue[i].radio_id),
                      i == CLASH || i == PROJEC);
            EXPECT_FALSE(control_checked(dialog, ProductCatalogue[i].radio_id));
        }
        EXPECT_TRUE(visible_marks(dialog).empty());
        for (const ProductEntry &entry : ProductCatalogue)  // the tick is loaded
            EXPECT_NE(SendDlgItemMessageA(dialog, entry.check_mark_id, STM_GETICON, 0, 0), 0);
        EXPECT_EQ(control_text(dialog, IDC_CONFIGURED_GROUP), "Product Being Configured: NONE");
        for (int id :
             {IDC_QUEUE_LABEL, IDC_QUEUE_LIST, IDC_REMOTE_NODE, IDC_NODE_LIST, IDC_OVERWRITE})
            EXPECT_FALSE(control_enabled(dialog, id)) << id;
        // Disabled and hidden are separate states of the overwrite box. Before a product is chosen
        // it is visible but greyed; once one is chosen it is hidden if the queue shown, or for ALL
        // the whole product, has nothing to overwrite.
        EXPECT_TRUE(control_visible(dialog, IDC_OVERWRITE));
        EXPECT_TRUE(combo_entries(dialog, IDC_NODE_LIST).empty());
        EXPECT_TRUE(control_checked(dialog, IDC_SOURCE_FILE));
        EXPECT_FALSE(control_checked(dialog, IDC_SOURCE_MACHINE));
        EXPECT_EQ(current_product, NO_PRODUCT);
        click(dialog, IDC_CANCEL_BUTTON);
    }});

    EXPECT_EQ(end_code, DIALOG_CANCEL);
    EXPECT_TRUE(scripted_user_boxes().empty());
    std::vector<int> expected;
    // Leaving through Cancel closes descriptors 2 to 40 in rising order, 39 of them. Later cases
    // take an empty list as a sign that leaving has not begun.
    for (int descriptor = 2; descriptor <= 40; descriptor++)
        expected.push_back(descriptor);
    EXPECT_EQ(closed_descriptors(), expected);
}

TEST_F(MainDialog, RetrievingWindowIsPaintedCentredWithoutTakingTheFocus)
{
    install(PRODUCT_CLASH);
    history = WindowHistory{};
    // The hooks are tied to this thread, so they need no module handle, and they see the dialog's
    // windows because run_main_dialog works on the same thread.
    DWORD thread = GetCurrentThreadId();
    HHOOK activation = SetWindowsHookExA(WH_CBT, watch_activation, nullptr, thread);
    HHOOK paint = SetWindowsHookExA(WH_CALLWNDPROC, watch_paint, nullptr, thread);
    ASSERT_NE(activation, nullptr);
    ASSERT_NE(paint, nullptr);

    INT_PTR end_code = run_main_dialog({[](HWND dialog) {
        // The retrieving window must be gone by the time the user can act. That it existed at all
        // is shown by the history, checked further down.
        EXPECT_EQ(find_thread_window(RETRIEVING_CAPTION), nullptr);
        click(dialog, IDC_CANCEL_BUTTON);
    }});
    // Removed before the checks, since a failing ASSERT returns from the case and would leave the
    // hooks running in later ones.
    UnhookWindowsHookEx(paint);
    UnhookWindowsHookEx(activation);

    EXPECT_EQ(end_code, DIALOG_CANCEL);
    EXPECT_GE(history.retrieving_paints, 1);
    EXPECT_TRUE(history.retrieving_painted_visible);
    EXPECT_TRUE(history.retrieving_painted_centred);
    EXPECT_TRUE(history.retrieving_destroyed);
    // The main dialog is the only window of the program that becomes
    // active. (Which window is active when the user meets it is not asked:
    // test programs running beside this one share the desktop and may take
    // the activation at any moment.)
    ASSERT_FALSE(history.activated.empty());
    for (const std::string &caption : history.activated)
        EXPECT_EQ(caption, "ZYN Queue Creation");
}

TEST_F(MainDialog, NothingToDoInformsThenLeavesEveryProductDisabled)
{
    install(PRODUCT_MODEL);
    make_all_queues(PRODUCT_MODEL);

    INT_PTR end_code = run_main_dialog({[](HWND dialog) {
        for (const ProductEntry &entry : ProductCatalogue)
            EXPECT_FALSE(control_enabled(dialog, entry.radio_id)) << entry.display_name;
        // Ticking this lifts the restriction to products that lack a queue. It opens products that
        // are not installed as well as ZY_Model, which has its queues already.
        click(dialog, IDC_ENABLE_ALL);
        for (const ProductEntry &entry : ProductCatalogue)
            EXPECT_TRUE(control_enabled(dialog, entry.radio_id)) << entry.display_name;
        click(dialog, IDC_CANCEL_BUTTON);
    }});

    EXPECT_EQ(end_code, DIALOG_CANCEL);
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    const ShownBox &box = scripted_user_boxes()[0];
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.caption, "ZYN Queue Creation message");
    EXPECT_EQ(box.text, "All loaded products have queues Created");
    EXPECT_EQ(box.flags, (UINT)(MB_ICONINFORMATION | MB_OK));
}

TEST_F(MainDialog, QuietModeEndsAtOnceOnlyWhenNothingIsToDo)
{
    // Quiet mode has no variable of its own: it is the flag kept under PRODUCT_NONE.
    int32_t quiet = 1;
    product_flag(FLAG_WRITE, PRODUCT_NONE, &quiet);
    project.write_file("queue.lst", "[ZY_Clash Queues]\nnode=SRV9\n");
    // Planted in the ALL slot of ZY_Clash to show whether start-up read queue.lst. Reading it
    // would replace MARKER with SRV9, as the second run below does.
    NodeSlots marker = {"MARKER"};
    int32_t overwrite[MAX_QUEUE_SLOTS] = {};
    transfer_queue_config(CONFIG_STORE, PRODUCT_CLASH, marker, overwrite);

    // With no steps given, nobody presses a button, so the dialog has to end by itself.
    EXPECT_EQ(run_main_dialog({}), DIALOG_NOTHING_TO_DO);
    EXPECT_TRUE(scripted_user_boxes().empty());
    EXPECT_EQ(stored_node(PRODUCT_CLASH, 0), "MARKER");  // queue.lst was not read

    // Installed without its queues, ZY_Clash now gives the dialog something to do, and the same
    // quiet flag no longer ends it.
    install(PRODUCT_CLASH);
    EXPECT_EQ(run_main_dialog({[](HWND dialog) {
                  EXPECT_TRUE(control_enabled(dialog, IDC_PRODUCT_CLASH));
                  click(dialog, IDC_CANCEL_BUTTON);
              }}),
              DIALOG_CANCEL);
    EXPECT_EQ(stored_node(PRODUCT_CLASH, 0), "SRV9");
}

TEST_F(MainDialog, StartUpTakesWhatQuietModeFoundOnceThenAsksAgain)
{
    // ZY_Clash is not installed here: only the kept answer can enable it.
    int lacking[PRODUCT_COUNT] = {};
    // The array is indexed by catalogue position, so entry 0 stands for ZY_Clash although its code
    // is 1.
    lacking[0] = 1;
    keep_products_lacking_queues(lacking);
    run_main_dialog({[](HWND dialog) {
        EXPECT_TRUE(control_enabled(dialog, IDC_PRODUCT_CLASH));
        EXPECT_FALSE(control_enabled(dialog, IDC_PRODUCT_PROJEC));
        click(dialog, IDC_CANCEL_BUTTON);
    }});
    EXPECT_TRUE(scripted_user_boxes().empty());

    // The first run used up the kept answer. This one has to look at the workstation, where
    // nothing is installed, and so the message comes up.
    scripted_user_answer(IDOK);
    run_main_dialog({[](HWND dialog) {
        EXPECT_FALSE(control_enabled(dialog, IDC_PRODUCT_CLASH));
        click(dialog, IDC_CANCEL_BUTTON);
    }});
    EXPECT_EQ(scripted_user_boxes().size(), 1u);  // "All loaded products have queues Created"
}

TEST_F(MainDialog, ProductClickedTwiceStaysConfiguredButLosesItsMark)
{
    install(PRODUCT_CLASH);
    install(PRODUCT_PROJEC);
    run_main_dialog({
        [](HWND dialog) {
            click(dialog, IDC_PRODUCT_CLASH);
            EXPECT_EQ(control_text(dialog, IDC_CONFIGURED_GROUP),
                      "Product Being Configured: ZY_Clash");
            EXPECT_TRUE(control_checked(dialog, IDC_PRODUCT_CLASH));
            EXPECT_EQ(visible_marks(dialog), std::vector<int>{CLASH});
            EXPECT_EQ(edit_records[CLASH].selected, 1);
            for (int id : {IDC_QUEUE_LABEL, IDC_QUEUE_LIST, IDC_REMOTE_NODE, IDC_OVERWRITE})
                EXPECT_TRUE(control_enabled(dialog, id)) << id;
            // The node list follows the remote node box, which is not ticked because the ALL slot
            // has no node.
            EXPECT_FALSE(control_enabled(dialog, IDC_NODE_LIST));
            EXPECT_EQ(combo_entries(dialog, IDC_QUEUE_LIST),
                      (Texts{"ALL", "ZYreport", "ZYclash_server", "ZYclash_checker"}));
            EXPECT_EQ(combo_selection(dialog, IDC_QUEUE_LIST), "ALL");
            EXPECT_FALSE(control_visible(dialog, IDC_OVERWRITE));  // none of its queues exists

            click(dialog, IDC_PRODUCT_CLASH);
            EXPECT_EQ(control_text(dialog, IDC_CONFIGURED_GROUP),
                      "Product Being Configured: ZY_Clash");
            EXPECT_TRUE(visible_marks(dialog).empty());
            EXPECT_EQ(edit_records[CLASH].selected, 0);
            // The product being configured and the selected products are kept apart. The second
            // click clears the selection but leaves current_product, the caption and the editor as
            // they were.
            EXPECT_EQ(current_product, CLASH);
        },
        [](HWND dialog) {
            click(dialog, IDC_PRODUCT_PROJEC);
            // The radio button follows the product being configured and so moves to ZY_Projec. The
            // marks follow the selection, which is why the list below holds ZY_Projec alone after
            // ZY_Clash was clicked twice.
            EXPECT_FALSE(control_checked(dialog, IDC_PRODUCT_CLASH));
            EXPECT_EQ(
                combo_entries(dialog, IDC_QUEUE_LIST),
                (Texts{"ALL", "ZYcreate_model", "ZYcopy_model", "ZYprojec_report", "ZYdelete_model",
                       "ZYarchival", "ZYproject_data", "ZYreport", "ZY_TLprop"}));
            EXPECT_EQ(visible_marks(dialog), std::vector<int>{PROJEC});
            click(dialog, IDC_CANCEL_BUTTON);
        },
    });
}

TEST_F(MainDialog, FileDataFillTheNodeListAndTheQueueShowsItsOwnNode)
{
    install(PRODUCT_CLASH);
    install(PRODUCT_DATA);
    // The node= line serves the queues that have no line of their own. In ZY_Clash slot 3
    // therefore gets SRV1, while slot 2 has SRV2 from its own line.
    project.write_file("queue.lst",
                       "[ZY_Clash Queues]\nnode=SRV1\nZYclash_server=SRV2\n\n"
                       "[ZY_Data Queues]\nnode=\nZYreference=srv2\n");
    // With this one queue present, the overwrite box shows for slot 2 and for ALL, but not for
    // slot 3.
    make_queue("ZYclash_server");

    run_main_dialog({[](HWND dialog) {
        click(dialog, IDC_PRODUCT_CLASH);
        EXPECT_EQ(combo_entries(dialog, IDC_NODE_LIST), (Texts{"SRV1", "SRV2"}));
        EXPECT_EQ(combo_selection(dialog, IDC_NODE_LIST), "SRV1");
        EXPECT_TRUE(control_checked(dialog, IDC_REMOTE_NODE));
        EXPECT_TRUE(control_enabled(dialog, IDC_NODE_LIST));
        EXPECT_TRUE(control_checked(dialog, IDC_OVERWRITE));
        EXPECT_TRUE(control_visible(dialog, IDC_OVERWRITE));  // one of its queues exists
        expect_slot(CLASH, 2, 1, "SRV2");

        pick_queue(dialog, 2);
        EXPECT_EQ(combo_selection(dialog, IDC_NODE_LIST), "SRV2");
        EXPECT_TRUE(control_visible(dialog, IDC_OVERWRITE));
        pick_queue(dialog, 3);
        EXPECT_EQ(combo_selection(dialog, IDC_NODE_LIST), "SRV1");
        EXPECT_FALSE(control_visible(dialog, IDC_OVERWRITE));

        // A node listed in other letter case is listed once; an ALL slot
        // without a node shows the first entry, unticked and disabled.
        click(dialog, IDC_PRODUCT_DATA);
        EXPECT_EQ(combo_entries(dialog, IDC_NODE_LIST), (Texts{"SRV1", "SRV2"}));
        EXPECT_EQ(combo_selection(dialog, IDC_NODE_LIST), "SRV1");
        EXPECT_FALSE(control_checked(dialog, IDC_REMOTE_NODE));
        EXPECT_FALSE(control_enabled(dialog, IDC_NODE_LIST));
        // The slot keeps the spelling from the file, srv2, even though the node list offers it as
        // SRV2.
        expect_slot(DATA, 1, 1, "srv2");
        click(dialog, IDC_CANCEL_BUTTON);
    }});
}

TEST_F(MainDialog, MachineDataShowAPipeNodeWithoutItsBackslashes)
{
    install(PRODUCT_CLASH);
    // Without the C escapes the path reads \\NODE\ZYreport, and the part between the leading
    // backslashes and the next one is the node. The queue made below without a path counts as
    // local, with an empty node and remote 0.
    make_queue("ZYreport", "\\\\NODE\\ZYreport");
    make_queue("ZYclash_server");

    run_main_dialog({[](HWND dialog) {
        click(dialog, IDC_SOURCE_MACHINE);
        EXPECT_EQ(data_source, SOURCE_MACHINE);
        click(dialog, IDC_PRODUCT_CLASH);
        EXPECT_EQ(combo_entries(dialog, IDC_NODE_LIST), Texts{"NODE"});
        expect_slot(CLASH, 1, 1, "NODE");
        expect_slot(CLASH, 2, 0, "");
        expect_slot(CLASH, 0, 0, "");  // the queues do not share one node
        EXPECT_FALSE(control_checked(dialog, IDC_REMOTE_NODE));
        EXPECT_TRUE(control_visible(dialog, IDC_OVERWRITE));

        pick_queue(dialog, 1);
        EXPECT_TRUE(control_checked(dialog, IDC_REMOTE_NODE));
        EXPECT_TRUE(control_enabled(dialog, IDC_NODE_LIST));
        EXPECT_EQ(combo_selection(dialog, IDC_NODE_LIST), "NODE");
        pick_queue(dialog, 3);
        EXPECT_FALSE(control_enabled(dialog, IDC_NODE_LIST));
        EXPECT_FALSE(control_visible(dialog, IDC_OVERWRITE));

        // Back to the file's data: the working copy is refilled from it.
        click(dialog, IDC_SOURCE_FILE);
        EXPECT_EQ(data_source, SOURCE_FILE);
        // No queue.lst was written in this case, so the file's data have no node for the slot and
        // the one found on the machine disappears from it.
        expect_slot(CLASH, 1, 0, "");
        // Refilling the working copy does not empty the node list: a name learned from the machine
        // stays on offer after the switch back.
        EXPECT_EQ(combo_entries(dialog, IDC_NODE_LIST), Texts{"NODE"});
        click(dialog, IDC_CANCEL_BUTTON);
    }});
}

TEST_F(MainDialog, RemoteNodeOnAllTakesTheFirstNodeAndClearingReachesSharedQueues)
{
    install(PRODUCT_CLASH);
    project.write_file("queue.lst",
                       "[ZY_Clash Queues]\nnode=\nZYreport=SRVA\nZYclash_server=SRVB\n");
    run_main_dialog({[](HWND dialog) {
        click(dialog, IDC_PRODUCT_CLASH);
        // Setting the selection by message sends the dialog no notification. SRVB is highlighted,
        // but the click that follows still takes the first entry, SRVA.
        SendDlgItemMessageA(dialog, IDC_NODE_LIST, CB_SETCURSEL, 1, 0);
        click(dialog, IDC_REMOTE_NODE);
        EXPECT_TRUE(control_enabled(dialog, IDC_NODE_LIST));
        // The loop runs over nine slots although ZY_Clash uses four: a node set on ALL is written
        // to the whole record, unused slots included.
        for (int slot = 0; slot < MAX_QUEUE_SLOTS; slot++)
            expect_slot(CLASH, slot, 1, "SRVA");
        // The field shows the node taken; leaving it keeps that node.
        EXPECT_EQ(control_text(dialog, IDC_NODE_LIST), "SRVA");
        // Leaving the field passes the node on to the other products that list ZYreport: slot 7 of
        // ZY_Projec and slot 1 of ZY_Report, both in the working copy and in the store.
        type_node(dialog, "SRVA");
        expect_slot(CLASH, 2, 1, "SRVA");
        expect_slot(PROJEC, 7, 1, "SRVA");
        // ZYreport is the one queue of ZY_Report, so the ALL slot of that product takes the same
        // node.
        expect_slot(REPORT, 0, 1, "SRVA");
        EXPECT_EQ(stored_node(PRODUCT_PROJEC, 7), "SRVA");

        // This second click unticks the box. The clearing has to travel as far as the node did, or
        // the other products would keep a node for a queue that is now local.
        click(dialog, IDC_REMOTE_NODE);
        EXPECT_FALSE(control_enabled(dialog, IDC_NODE_LIST));
        for (int slot = 0; slot < MAX_QUEUE_SLOTS; slot++)
            expect_slot(CLASH, slot, 0, "");
        expect_slot(PROJEC, 7, 0, "");
        expect_slot(REPORT, 1, 0, "");
        expect_slot(REPORT, 0, 0, "");
        EXPECT_EQ(stored_node(PRODUCT_PROJEC, 7), "");
        EXPECT_EQ(stored_node(PRODUCT_REPORT, 1), "");
        EXPECT_EQ(stored_node(PRODUCT_REPORT, 0), "");
        // A change that arrives through a shared queue does not select the product it reaches.
        EXPECT_EQ(edit_records[PROJEC].selected, 0);
        click(dialog, IDC_CANCEL_BUTTON);
    }});
}

TEST_F(MainDialog, TypedNodesAreCheckedCutAndListedOnce)
{
    install(PRODUCT_CLASH);
    project.write_file("queue.lst", "[ZY_Clash Queues]\nnode=SRV1\nZYclash_server=SRV2\n");
    run_main_dialog({[](HWND dialog) {
        click(dialog, IDC_PRODUCT_CLASH);
        // Deselecting here makes the mark meaningful later: when it comes back, it can only be the
        // new node name that brought it.
        click(dialog, IDC_PRODUCT_CLASH);  // not selected any more
        EXPECT_EQ(combo_entries(dialog, IDC_NODE_LIST), (Texts{"SRV1", "SRV2"}));

        // Leaving the ALL slot's field unchanged keeps the queues' own nodes.
        type_node(dialog, "SRV1");
        expect_slot(CLASH, 2, 1, "SRV2");
        EXPECT_TRUE(visible_marks(dialog).empty());

        type_node(dialog, "NEW1");
        EXPECT_EQ(combo_entries(dialog, IDC_NODE_LIST), (Texts{"SRV1", "SRV2", "NEW1"}));
        EXPECT_EQ(visible_marks(dialog), std::vector<int>{CLASH});  // a new name marks it
        for (int slot = 0; slot < MAX_QUEUE_SLOTS; slot++)
            expect_slot(CLASH, slot, 1, "NEW1");
        EXPECT_EQ(stored_node(PRODUCT_REPORT, 1), "NEW1");

        pick_queue(dialog, 2);
        // A colon, an empty name, a space and an asterisk are each refused. The field goes back to
        // the slot's node, and neither the working copy nor the node list changes.
        for (const char *bad : {"SRV:2", "", "a b", "x*"}) {
            type_node(dialog, bad);
            EXPECT_EQ(control_text(dialog, IDC_NODE_LIST), "NEW1") << bad;  // put back, silently
        }
        expect_slot(CLASH, 2, 1, "NEW1");

        // Twenty letters are cut to the first 15, A to O. The edit is made on slot 2 and not on
        // ALL, so slot 3 keeps NEW1.
        type_node(dialog, "ABCDEFGHIJKLMNOPQRST");
        expect_slot(CLASH, 2, 1, "ABCDEFGHIJKLMNO");
        expect_slot(CLASH, 3, 1, "NEW1");
        EXPECT_EQ(combo_entries(dialog, IDC_NODE_LIST),
                  (Texts{"SRV1", "SRV2", "NEW1", "ABCDEFGHIJKLMNO"}));

        pick_queue(dialog, 3);
        // Matches the listed SRV2 when letter case is ignored, so the list stays at four entries.
        // The slot nevertheless stores the name as it was typed.
        type_node(dialog, "srv2");
        expect_slot(CLASH, 3, 1, "srv2");
        EXPECT_EQ(combo_entries(dialog, IDC_NODE_LIST).size(), 4u);

        // A listed name typed in other letter case on ALL reaches every slot.
        pick_queue(dialog, 0);
        type_node(dialog, "abcdefghijklmno");
        for (int slot = 0; slot < MAX_QUEUE_SLOTS; slot++)
            expect_slot(CLASH, slot, 1, "abcdefghijklmno");
        EXPECT_EQ(stored_node(PRODUCT_REPORT, 1), "abcdefghijklmno");

        // Choosing the second entry stores the second entry's text.
        pick_node(dialog, 1);
        for (int slot = 0; slot < MAX_QUEUE_SLOTS; slot++)
            expect_slot(CLASH, slot, 1, "SRV2");
        click(dialog, IDC_CANCEL_BUTTON);
    }});
}

TEST_F(MainDialog, ArchivalNodeOfZyn2dReachesAnUnselectedProjec)
{
    run_main_dialog({[](HWND dialog) {
        // Nothing is installed here, so the products have to be enabled before one can be clicked.
        click(dialog, IDC_ENABLE_ALL);
        click(dialog, IDC_PRODUCT_ZYN2D);
        // Slot 2 of ZYN2D is ZYarchival, which ZY_Projec lists at slot 5.
        pick_queue(dialog, 2);
        click(dialog, IDC_REMOTE_NODE);
        type_node(dialog, "ARCH1");
        expect_slot(ZYN2D, 2, 1, "ARCH1");
        expect_slot(PROJEC, 5, 1, "ARCH1");
        EXPECT_EQ(stored_node(PRODUCT_PROJEC, 5), "ARCH1");
        EXPECT_EQ(stored_node(PRODUCT_ZYN2D, 2), "ARCH1");
        EXPECT_EQ(edit_records[PROJEC].selected, 0);
        // A node given to a single queue spreads to the same queue in other products, not to the
        // other queues of its own product.
        expect_slot(ZYN2D, 1, 0, "");
        click(dialog, IDC_CANCEL_BUTTON);
    }});
}

TEST_F(MainDialog, QueueSelectionShowsTheReferenceWhileTheEditIsKept)
{
    install(PRODUCT_CLASH);
    run_main_dialog({[](HWND dialog) {
        click(dialog, IDC_PRODUCT_CLASH);
        pick_queue(dialog, 2);
        // The overwrite choice starts at 1, so this click turns it off for slot 2 while slot 1
        // stays at 1.
        click(dialog, IDC_OVERWRITE);
        click(dialog, IDC_REMOTE_NODE);
        type_node(dialog, "SRV5");
        pick_queue(dialog, 1);
        pick_queue(dialog, 2);
        // Controls and working copy differ from here on. The boxes again show no remote node and
        // overwrite ticked, while the record still holds SRV5 and overwrite 0 for this slot.
        // Reading the controls is therefore no substitute for reading edit_records.
        EXPECT_FALSE(control_checked(dialog, IDC_REMOTE_NODE));
        EXPECT_FALSE(control_enabled(dialog, IDC_NODE_LIST));
        EXPECT_TRUE(control_checked(dialog, IDC_OVERWRITE));
        expect_slot(CLASH, 2, 1, "SRV5");
        EXPECT_EQ(edit_records[CLASH].overwrite[2], 0);
        EXPECT_EQ(edit_records[CLASH].overwrite[1], 1);

        // On ALL the overwrite choice is for every queue of the product.
        pick_queue(dialog, 0);
        // The box shows ticked on ALL, so the click writes 0 to the four slots. Slot 2 was 0
        // already and stays 0, which shows that the value is set and not flipped slot by slot.
        click(dialog, IDC_OVERWRITE);
        for (int slot = 0; slot < 4; slot++)
            EXPECT_EQ(edit_records[CLASH].overwrite[slot], 0) << slot;

        // Another product and back: the edit is gone, the selection flips.
        click(dialog, IDC_ENABLE_ALL);
        click(dialog, IDC_PRODUCT_MODEL);
        click(dialog, IDC_PRODUCT_CLASH);
        expect_slot(CLASH, 2, 0, "");
        EXPECT_EQ(edit_records[CLASH].overwrite[2], 1);
        EXPECT_EQ(edit_records[CLASH].selected, 0);
        EXPECT_EQ(visible_marks(dialog), std::vector<int>{MODEL});
        click(dialog, IDC_CANCEL_BUTTON);
    }});
}

TEST_F(MainDialog, ClearingEnableAllRestrictsProductsAndEmptiesTheEditor)
{
    install(PRODUCT_CLASH);
    project.write_file("queue.lst", "[ZY_Clash Queues]\nnode=SRV1\n");
    run_main_dialog({[](HWND dialog) {
        click(dialog, IDC_ENABLE_ALL);
        click(dialog, IDC_PRODUCT_CLASH);
        click(dialog, IDC_PRODUCT_MODEL);
        // Clears the box ticked above, and the offer shrinks to products that lack a queue.
        // ZY_Model loses its selection along with its button, while ZY_Clash, still offered, keeps
        // its mark.
        click(dialog, IDC_ENABLE_ALL);
        for (int i = 0; i < PRODUCT_COUNT; i++) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(control_checked(dialog, ProductCatalogue[i].radio_id));
            EXPECT_EQ(control_enabled(dialog, ProductCatalogue[i].radio_id), i == CLASH);
        }
        EXPECT_EQ(visible_marks(dialog), std::vector<int>{CLASH});
        EXPECT_EQ(edit_records[MODEL].selected, 0);
        EXPECT_EQ(edit_records[CLASH].selected, 1);
        EXPECT_EQ(control_text(dialog, IDC_CONFIGURED_GROUP), "Product Being Configured: NONE");
        for (int id :
             {IDC_QUEUE_LABEL, IDC_QUEUE_LIST, IDC_REMOTE_NODE, IDC_NODE_LIST, IDC_OVERWRITE})
            EXPECT_FALSE(control_enabled(dialog, id)) << id;
        EXPECT_TRUE(combo_entries(dialog, IDC_NODE_LIST).empty());
        // current_product still names ZY_Model although the caption says NONE. Its value alone
        // does not tell whether a product is being configured.
        EXPECT_EQ(current_product, MODEL);

        // With no product being configured, switching the data source leaves
        // the editor disabled and empty, even for a product with a node.
        click(dialog, IDC_PRODUCT_CLASH);
        click(dialog, IDC_ENABLE_ALL);
        click(dialog, IDC_ENABLE_ALL);
        EXPECT_EQ(current_product, CLASH);
        click(dialog, IDC_SOURCE_MACHINE);
        click(dialog, IDC_SOURCE_FILE);
        EXPECT_EQ(data_source, SOURCE_FILE);
        for (int id : {IDC_QUEUE_LIST, IDC_REMOTE_NODE, IDC_NODE_LIST, IDC_OVERWRITE})
            EXPECT_FALSE(control_enabled(dialog, id)) << id;
        EXPECT_TRUE(combo_entries(dialog, IDC_NODE_LIST).empty());
        EXPECT_EQ(control_text(dialog, IDC_CONFIGURED_GROUP), "Product Being Configured: NONE");
        click(dialog, IDC_CANCEL_BUTTON);
    }});
}

TEST_F(MainDialog, OkWithNothingSelectedAsksBeforeLeaving)
{
    install(PRODUCT_CLASH);
    // Three answers for three boxes: Cancel keeps the dialog open after the first OK, IDOK lets
    // the second one leave, and IDNO declines the save.
    scripted_user_answer(IDCANCEL);
    scripted_user_answer(IDOK);
    scripted_user_answer(IDNO);
    INT_PTR end_code = run_main_dialog({
        [](HWND dialog) { click(dialog, IDC_OK_BUTTON); },
        [](HWND dialog) {
            EXPECT_TRUE(IsWindowVisible(dialog));
            EXPECT_TRUE(closed_descriptors().empty());
            click(dialog, IDC_OK_BUTTON);
        },
    });
    // Although the OK button was pressed, the end code is that of Cancel, because there is no
    // product to create queues for.
    EXPECT_EQ(end_code, DIALOG_CANCEL);
    ASSERT_EQ(scripted_user_boxes().size(), 3u);
    const char nothing[] =
        "No Products Selected for queue creation.\nExit Queue configuration Utility?";
    EXPECT_EQ(scripted_user_boxes()[0].text, nothing);
    EXPECT_EQ(scripted_user_boxes()[0].flags, (UINT)(MB_ICONQUESTION | MB_OKCANCEL));
    EXPECT_EQ(scripted_user_boxes()[0].caption, "ZYN Queue Creation message");
    EXPECT_EQ(scripted_user_boxes()[1].text, nothing);
    EXPECT_EQ(scripted_user_boxes()[2].text, "Save configuration data to queue.lst file?");
    EXPECT_EQ(scripted_user_boxes()[2].flags, (UINT)(MB_ICONQUESTION | MB_YESNO));
    EXPECT_EQ(read_file_bytes(queue_list_path()), "<missing>");
    EXPECT_EQ(flag_of(PRODUCT_CLASH), 0);
}

TEST_F(MainDialog, OkStoresTheSelectedProductsAndSavesOnlyOnYes)
{
    install(PRODUCT_CLASH);
    install(PRODUCT_DATA);
    // One answer is enough: with products selected, OK goes straight to the save question.
    scripted_user_answer(IDNO);
    INT_PTR end_code = run_main_dialog({[](HWND dialog) {
        click(dialog, IDC_PRODUCT_CLASH);
        click(dialog, IDC_REMOTE_NODE);
        type_node(dialog, "SRV1");
        // ZY_Data takes over the editor, yet ZY_Clash stays selected, and its node must still be
        // in the store after OK.
        click(dialog, IDC_PRODUCT_DATA);
        click(dialog, IDC_OK_BUTTON);
    }});
    EXPECT_EQ(end_code, DIALOG_CREATE);
    EXPECT_EQ(flag_of(PRODUCT_CLASH), 1);
    EXPECT_EQ(flag_of(PRODUCT_DATA), 1);
    EXPECT_EQ(flag_of(PRODUCT_MODEL), 0);
    EXPECT_EQ(stored_node(PRODUCT_CLASH, 3), "SRV1");
    // Answering No affects the file alone: the flags and the store above are set all the same.
    EXPECT_EQ(read_file_bytes(queue_list_path()), "<missing>");
    EXPECT_EQ(closed_descriptors().size(), 39u);
}

TEST_F(MainDialog, EnterTakesTheTypedNodeBeforeOk)
{
    install(PRODUCT_CLASH);
    scripted_user_answer(IDYES);
    INT_PTR end_code = run_main_dialog({
        [](HWND dialog) {
            click(dialog, IDC_PRODUCT_CLASH);
            click(dialog, IDC_REMOTE_NODE);
            HWND node_list = GetDlgItem(dialog, IDC_NODE_LIST);
            SetFocus(node_list);
            // The text is now in the field but not yet in the working copy. Without Enter taking
            // it first, OK would work with the node the slot had before.
            SetWindowTextA(node_list, "SRV7");
            // Posted, so that the key passes through the dialog's message loop, where Enter is
            // turned into a button press; a sent message would skip that. It goes to GetFocus()
            // because the focus of an editable combo box lies in its inner edit control.
            PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
            PostMessageA(GetFocus(), WM_KEYUP, VK_RETURN, 0);
        },
    });
    EXPECT_EQ(end_code, DIALOG_CREATE);
    EXPECT_EQ(flag_of(PRODUCT_CLASH), 1);
    EXPECT_EQ(stored_node(PRODUCT_CLASH, 2), "SRV7");
    // A node set on ALL is saved as the section's node= line, and the file's lines end in CR LF.
    EXPECT_NE(read_file_bytes(queue_list_path()).find("[ZY_Clash Queues]\r\nnode=SRV7\r\n"),
              std::string::npos);
}

TEST_F(MainDialog, ExitSavesOnYesWithoutSettingProductFlags)
{
    install(PRODUCT_CLASH);
    scripted_user_answer(IDYES);
    INT_PTR end_code = run_main_dialog({[](HWND dialog) {
        click(dialog, IDC_PRODUCT_CLASH);
        pick_queue(dialog, 3);
        click(dialog, IDC_REMOTE_NODE);
        type_node(dialog, "SRV3");
        click(dialog, IDC_EXIT_BUTTON);
    }});
    EXPECT_EQ(end_code, DIALOG_EXIT);
    // Exit can save the configuration, but unlike OK it leaves the product's flag at 0.
    EXPECT_EQ(flag_of(PRODUCT_CLASH), 0);
    std::string saved = read_file_bytes(queue_list_path());
    // The node was set on one queue, so node= stays empty and the queue gets a line of its own.
    EXPECT_NE(saved.find("[ZY_Clash Queues]\r\nnode=\r\nZYclash_checker=SRV3\r\n"),
              std::string::npos)
        << saved;
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    EXPECT_EQ(scripted_user_boxes()[0].text, "Save configuration data to queue.lst file?");
}

TEST_F(MainDialog, EscapeAndTheCloseBoxDoNothing)
{
    install(PRODUCT_CLASH);
    INT_PTR end_code = run_main_dialog({
        [](HWND dialog) {
            click(dialog, IDC_PRODUCT_CLASH);
            // Four ways of closing are tried: the Escape key, the system menu command, WM_CLOSE
            // and a plain IDOK command, which is not the id of the dialog's own OK button. They
            // are posted and take effect after this step returns, so the next step does the
            // checking.
            PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            PostMessageA(dialog, WM_CLOSE, 0, 0);
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        },
        [](HWND dialog) {
            EXPECT_TRUE(IsWindowVisible(dialog));
            EXPECT_TRUE(closed_descriptors().empty());
            click(dialog, IDC_CANCEL_BUTTON);
        },
    });
    EXPECT_EQ(end_code, DIALOG_CANCEL);
    // ZY_Clash was selected, so an OK that got through would have asked about saving. The empty
    // list shows that none did.
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST_F(MainDialog, HelpLooksInTheShellThenInZyn2dDirectory)
{
    const char shell_key[] = "SOFTWARE\\Quorvantis\\ZY_SHELL\\06.00";
    const char zyn2d_key[] = "SOFTWARE\\Quorvantis\\ZYN2D\\CurrentVersion";
    install(PRODUCT_CLASH);
    set_string(zyn2d_key, "PathName", "D:\\zyn2d");
    run_main_dialog({[](HWND dialog) { click(dialog, IDC_HELP_BUTTON); },
                     [&](HWND dialog) {
                         set_string(shell_key, "PathName", "C:\\suite\\");
                         click(dialog, IDC_HELP_BUTTON);
                     },
                     [&](HWND dialog) {
                         // With both entries gone there is no directory to look in: the click
                         // shows the error box, opens no file and leaves the dialog open.
                         delete_key(shell_key);
                         delete_key(zyn2d_key);
                         click(dialog, IDC_HELP_BUTTON);
                         EXPECT_TRUE(IsWindowVisible(dialog));
                         click(dialog, IDC_CANCEL_BUTTON);
                     }});
    // Two files for three clicks, in click order.
    EXPECT_EQ(opened_help_files(),
              (Texts{"D:\\zyn2d\\trellis.hlp", "C:\\suite\\help\\trellis.hlp"}));
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    const ShownBox &box = scripted_user_boxes()[0];
    EXPECT_EQ(box.caption, "ZYN Queue Utility Control Error");
    EXPECT_EQ(box.text,
              "ZY_SHELL product PathName could not be located in registry. Redeliver Product");
    EXPECT_EQ(box.flags, (UINT)(MB_TASKMODAL | MB_ICONERROR | MB_OK));
}
