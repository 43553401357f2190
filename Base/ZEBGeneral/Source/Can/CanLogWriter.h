#pragma once

#include <cstdint>

// The CAN log writer keeps the last CAN frames of the node in a reserved NV-RAM area, so
// that they survive a crash. The writer comes with the log layer, and the PC NV-RAM reserves
// no such area yet: the start-up asks for the area's size (0: no writer) before it starts
// the writer.
namespace canlogwriter {

// The size in bytes of the NV-RAM area the writer would use; 0 while none is reserved.
std::int32_t reservedAreaSize();
// Starts the writer once; answers whether it runs (false: not available).
bool createCanLog();
bool isRunning();

} // namespace canlogwriter
