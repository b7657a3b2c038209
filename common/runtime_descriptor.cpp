/*
 * Wraps _close in a plain function whose address a call table can hold.
 */
#include "common/runtime_descriptor.h"

#include <io.h>

int close_runtime_descriptor(int descriptor)
{
    return _close(descriptor);
}
