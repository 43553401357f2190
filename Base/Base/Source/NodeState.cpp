#include "Base/Base/Source/NodeState.h"

#include <map>
#include <mutex>

#include "Base/Base/Source/Configuration.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBGeneral/Source/UnitStatusCollection.h"

namespace nodestate {
namespace {
std::mutex g_mutex;
std::map<std::int32_t, std::uint8_t>& states() {
    static std::map<std::int32_t, std::uint8_t> s;
    return s;
}
std::int32_t ownUnit() {
    return zeb::GlobalModuleInfo::instance().moduleInfo().ownModuleNumber();
}
} // namespace

std::uint8_t heartbeatByte(std::int32_t state) {
    if (state == 0) {
        return 127;
    }
    if (state >= 1 && state <= 10) {
        return static_cast<std::uint8_t>('A' + state - 1);
    }
    if (state == 11) {
        return 5;
    }
    return static_cast<std::uint8_t>('A' + state - 1);
}

void report(std::int32_t hwUnit, std::uint8_t stateByte) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        states()[hwUnit] = stateByte;
    }
    UnitStatusCollection::bind().reportAlive(UnitStatusCollection::keyOfModule(hwUnit));
}

std::uint8_t stateOf(std::int32_t hwUnit) {
    if (hwUnit == ownUnit()) {
        return heartbeatByte(startUpState());
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = states().find(hwUnit);
    return it == states().end() ? 0 : it->second;
}

bool hasReached(std::int32_t hwUnit, std::int32_t state) {
    const std::uint8_t byte = stateOf(hwUnit);
    if (byte == 0 || byte == 127) {
        return state == 0 && byte == 127;
    }
    if (byte == 5) {
        return state <= 11;
    }
    if (byte >= 'A' && byte <= 'J') {
        return byte - 'A' + 1 >= state;
    }
    return false;
}

bool isAliveKey(std::uint32_t moduleKey) {
    const auto unit = static_cast<std::int32_t>(moduleKey & 0xFFFFu);
    if ((moduleKey >> 16) == 0xFFFFu && unit == ownUnit()) {
        return true;
    }
    return UnitStatusCollection::bind().isAlive(static_cast<std::int32_t>(moduleKey));
}

void install() {
    setUnitAliveQuery(&isAliveKey);
}

void resetForTest() {
    std::lock_guard<std::mutex> lock(g_mutex);
    states().clear();
}

} // namespace nodestate
