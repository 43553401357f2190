#include "Base/ZEBGeneral/Source/IKeyMap.h"

void IKeyMap::decoderKey(std::int32_t, bool, std::int32_t) {}

void IKeyMap::panelKey(std::int32_t, bool, std::int32_t) {}

void IKeyMap::muKey(std::int32_t, bool, std::int32_t) {}

bool IKeyMap::ledCode(std::int32_t, std::int32_t& code, std::int32_t) const {
    code = -1;
    return false;
}
