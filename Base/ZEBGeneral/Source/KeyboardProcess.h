#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/ZEBProcess.h"

class IKeyMap;

// Reads the node's own keyboard and hands the keys to the key map. It has no framework
// mailbox. The keyboard driver comes with the panel layer; until then the process only
// idles, so that a node already has its place in the process list.
class KeyboardProcess : public ZEBProcess {
public:
    static constexpr std::int32_t kPriority = 27;
    static constexpr std::int32_t kStackSize = 16384;

    explicit KeyboardProcess(IKeyMap& keyMap);
    // Takes every mail and drops it (or, without a mailbox, sleeps).
    void run() override { idleForever(); }
    IKeyMap& keyMap() const { return m_keyMap; }

private:
    IKeyMap& m_keyMap;
};
