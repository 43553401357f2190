#pragma once

// The node's binding of the CAN-simulation library: loaded at run time with dlopen, its
// entry points looked up by name, and four thin wrappers that the PC CAN device calls.
// A missing library or entry point never crashes the node: connect reports it in its
// result, the other wrappers degrade to a null status or a dropped frame.

#include <cstdint>

#include "sim/drumlin/drumlin.h"

// Loads the library (once; it is never unloaded) and connects to the named net. The result
// is the net handle; low 16 bits 0xFFFF mean failure: errno << 16 | 0xFFFF when the library
// could not be loaded, 0x0000FFFF when it lacks the connect entry point.
std::int32_t drumlinConnect(const char* netName);
// Bit rate 250 travels as DRUMLIN_BITRATE_250K, every other value as it is. Without the
// init entry point *clientData is set to null.
void drumlinInit(std::int32_t handle, std::int32_t bitRateKbit, std::int32_t a, std::int32_t b,
                 DrumlinReceiveFn receive, void* context, DrumlinErrorFn error,
                 DrumlinClientData** clientData);
// Nothing without the entry point.
void drumlinDisconnect(std::int32_t handle);
// Nothing without the entry point (the frame is dropped); otherwise the library's result.
std::int32_t drumlinSend(std::int32_t handle, const DrumlinFrame* frame);
// The counters of an attachment; false without the library or for a bad handle.
bool drumlinStatistics(std::int32_t handle, DrumlinStatistics& statistics);

// The bit-rate code handed to the library for a rate in kbit/s.
std::int32_t drumlinBitRateCode(std::int32_t bitRateKbit);

// The file name looked for: DRUMLIN_LIBRARY_NAME unless a test set another one before the
// first connect. It is searched on the library path and the program's run path, then beside
// the program, then in the folder named by the environment variable ZEB_BIN_DIR.
void drumlinSetLibraryName(const char* fileName);
bool drumlinLibraryLoaded();
