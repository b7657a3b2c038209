#include "app/command_options.h"

#include <cstring>

namespace {

struct Option {
    const char *text;
    RunMode mode;
};

const Option OPTIONS[] = {
    {"-q", RUN_QUIET}, {"-list", RUN_LIST}, {"-apply", RUN_APPLY},
    {"-?", RUN_USAGE}, {"/?", RUN_USAGE},   {"-h", RUN_USAGE},
};

}  // namespace

RunMode run_mode(const char *command_line)
{
    if (command_line == nullptr)
        return RUN_DIALOG;
    for (const Option &option : OPTIONS) {
        if (strcmp(command_line, option.text) == 0)
            return option.mode;
    }
    return RUN_DIALOG;
}
