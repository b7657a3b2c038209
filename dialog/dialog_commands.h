// The handlers of the main dialog, one per command, and the helpers they
// share. Each handler answers what main_dialog_proc returns for it.
#pragma once

#include <windows.h>

#include "store/config_state.h"

// Start-up and product selection.
INT_PTR on_init_dialog(HWND window);
INT_PTR on_product_clicked(HWND window, int product);
void show_product_queues(HWND window, int32_t source, int entry_count,
                         const ProductQueueRecord *file_record,
                         const ProductQueueRecord *machine_record, ProductQueueRecord *edit_record);
void copy_queue_slot(ProductQueueRecord *edit, const ProductQueueRecord *file, int product,
                     int slot);

// Queue editing.
INT_PTR on_queue_selected(HWND window);
INT_PTR on_remote_node_clicked(HWND window);
INT_PTR on_overwrite_clicked(HWND window);
INT_PTR on_node_typed(HWND window);
INT_PTR on_node_chosen(HWND window);

// Options and help.
INT_PTR on_source_clicked(HWND window, int button);
INT_PTR on_enable_all_clicked(HWND window);
INT_PTR on_help_clicked(HWND window);

// Closing.
INT_PTR on_ok(HWND window);
INT_PTR on_cancel(HWND window);
INT_PTR on_exit(HWND window);
void close_dialog(HWND window, int end_code);

// Shared by the handlers.
const int EDITING_CONTROL_COUNT = 5;
extern const int EDITING_CONTROLS[EDITING_CONTROL_COUNT];
void enable_control(HWND window, int id, BOOL enable);
void show_control(HWND window, int id, BOOL show);
void set_configured_text(HWND window, const char *product_name);
// The check mark beside product's button follows its selected flag.
void set_selected(HWND window, int product, int32_t selected);
// 1 when the product is installed and lacks at least one of its queues.
int product_needs_queues(int product);
// Node list entries: position of the text (any letter case), or CB_ERR.
LRESULT find_node(HWND window, const char *node);
void add_node_once(HWND window, const char *node);
// Position selected in the queue list when a product is being configured and
// the position is one of its slots, else -1.
int selected_slot(HWND window);
