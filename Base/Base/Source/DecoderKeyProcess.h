#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/ZEBProcess.h"

class IKeyMap;

// Decodes the key frames of the panels and decoders on the central net and hands the keys to
// the key map. The frame decoding comes with the panel layer; until then the process holds
// its mailbox and drops what arrives.
class DecoderKeyProcess : public ZEBProcess {
public:
    static constexpr std::int32_t kPriority = 38;
    static constexpr std::int32_t kStackSize = 16384;
    static constexpr std::int32_t kMailboxLength = 100;

    // -7 on an application node, -8 on a display.
    DecoderKeyProcess(std::int32_t processId, IKeyMap* keyMap);
    // Takes every mail and drops it (or, without a mailbox, sleeps).
    void run() override { idleForever(); }
    IKeyMap* keyMap() const { return m_keyMap; }

protected:
    DecoderKeyProcess(std::int32_t processId, IKeyMap* keyMap, const char* name);

private:
    IKeyMap* m_keyMap;
};

// The same for the decoders of the node's own boom on the local net (-9, application node).
class AppDecoderKeyProcess : public DecoderKeyProcess {
public:
    AppDecoderKeyProcess(std::int32_t processId, IKeyMap* keyMap);
};
