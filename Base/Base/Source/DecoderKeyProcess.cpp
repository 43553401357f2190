#include "Base/Base/Source/DecoderKeyProcess.h"

DecoderKeyProcess::DecoderKeyProcess(std::int32_t processId, IKeyMap* keyMap)
    : DecoderKeyProcess(processId, keyMap, "DecoderKeyProcess") {}

DecoderKeyProcess::DecoderKeyProcess(std::int32_t processId, IKeyMap* keyMap, const char* name)
    : ZEBProcess(processId, kPriority, kStackSize, kMailboxLength, name), m_keyMap(keyMap) {}

AppDecoderKeyProcess::AppDecoderKeyProcess(std::int32_t processId, IKeyMap* keyMap)
    : DecoderKeyProcess(processId, keyMap, "AppDecoderKeyProcess") {}
