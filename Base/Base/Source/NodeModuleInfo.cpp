#include "Base/Base/Source/NodeModuleInfo.h"

#include <cstdlib>

NodeModuleInfo::NodeModuleInfo(std::int32_t ownKind, std::int32_t moduleNumber, int argc,
                               const char* const* argv)
    : BaseModuleInfo(ownKind, moduleNumber, argc, argv) {
    if (const char* prefix = std::getenv(kNetPrefixVariable)) {
        m_prefix = prefix;
    }
    m_main = m_prefix + BaseModuleInfo::mainName();
    for (std::int32_t unit : {0, 1, 2, 3, 7, 10, 11, 12}) {
        m_local[unit] = m_prefix + BaseModuleInfo::boomFolderName(unit);
    }
}

const char* NodeModuleInfo::mainName() const {
    return m_main.c_str();
}

const char* NodeModuleInfo::boomFolderName(std::int32_t hwUnit) const {
    if (auto it = m_local.find(hwUnit); it != m_local.end()) {
        return it->second.c_str();
    }
    return BaseModuleInfo::boomFolderName(hwUnit);
}
