#include "common/system_calls.h"

#include "common/runtime_descriptor.h"

namespace {

const SystemCalls REAL_CALLS = {
    MessageBoxA, WinHelpA,    RegConnectRegistryA, Sleep, close_runtime_descriptor,
    fwrite,      MoveFileExA, GetComputerNameA,
};

}  // namespace

SystemCalls system_calls = REAL_CALLS;

void restore_system_calls()
{
    system_calls = REAL_CALLS;
}
