// The C runtime's close of a descriptor, as the replaceable-call tables of
// trellis.exe and zynmount.dll both start out with it.
#pragma once

int close_runtime_descriptor(int descriptor);
