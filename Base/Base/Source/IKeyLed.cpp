#include "Base/Base/Source/IKeyLed.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace {
std::atomic<KeyLedType> g_type{0};
std::atomic<IKeyMap*> g_keyMap{nullptr};
} // namespace

void setKeyLedType(KeyLedType type) {
    if (type < 0) {
        throw std::out_of_range("wrong KeyLedType " + std::to_string(type) + " > -1");
    }
    if (type > 3) {
        throw std::out_of_range("wrong KeyLedType " + std::to_string(type) + " < 4");
    }
    g_type.store(type);
}

KeyLedType keyLedType() {
    return g_type.load();
}

void ensureKeyLedDriver() {}

bool isKeyLedDriverAvailable() {
    return false;
}

void setKeyLedKeyMap(IKeyMap* keyMap) {
    g_keyMap.store(keyMap);
}

IKeyMap* keyLedKeyMap() {
    return g_keyMap.load();
}

void resetKeyLedForTest() {
    g_type.store(0);
    g_keyMap.store(nullptr);
}
