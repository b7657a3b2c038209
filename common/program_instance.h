// The program's instance handle, kept at entry so that the dialogs can be
// created from the program's own resources, and the caption of the
// program's information boxes and questions.
#pragma once

#include <windows.h>

extern HINSTANCE program_instance;

const char QUEUE_CREATION_CAPTION[] = "ZYN Queue Creation message";
