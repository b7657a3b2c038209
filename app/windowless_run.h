// -list, -apply and -sync: runs without any window or box, whose text goes to the
// output of app/windowless_output.h and whose exit code a script acts on.
#pragma once

#include "app/command_options.h"

// mode is RUN_LIST, RUN_APPLY or RUN_SYNC; answers the exit code. Every network drive
// connected on the way is disconnected before it returns.
int run_windowless(RunMode mode);
