// The main dialog (resource IDD_MAIN): its procedure, its end codes and the
// state it keeps for the whole run.
#pragma once

#include <windows.h>

#include <cstdint>

// End codes of the main dialog, which the run flow turns into exit codes.
const int DIALOG_CREATE = 0;
const int DIALOG_CANCEL = 1;
const int DIALOG_EXIT = 2;
const int DIALOG_NOTHING_TO_DO = 4;

const int32_t NO_PRODUCT = -1;
const int32_t SOURCE_FILE = 0;
const int32_t SOURCE_MACHINE = 1;

// Product index of the product being configured, or NO_PRODUCT.
extern int32_t current_product;
// Which reference records the editing controls are filled from.
extern int32_t data_source;

INT_PTR CALLBACK main_dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
