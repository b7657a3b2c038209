/*
 * The handle stays null until start-up code stores the real one.
 */
#include "common/program_instance.h"

HINSTANCE program_instance = nullptr;
