// The program's instance handle, kept at entry so that the dialogs can be
// created from the program's own resources.
#pragma once

#include <windows.h>

extern HINSTANCE program_instance;
