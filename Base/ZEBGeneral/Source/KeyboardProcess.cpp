#include "Base/ZEBGeneral/Source/KeyboardProcess.h"

KeyboardProcess::KeyboardProcess(IKeyMap& keyMap)
    : ZEBProcess(kPriority, kStackSize, "KeyboardProcess"), m_keyMap(keyMap) {}
