#pragma once

#include <map>
#include <string>

#include "Base/Base/Source/BaseModuleInfo.h"

// The module information of a started node program. The names of its simulated CAN nets
// may carry a prefix taken from the environment variable ZEB_CAN_NET_PREFIX, so that several
// systems (tests running side by side) can use the same module numbers on one machine
// without meeting on the bus.
class NodeModuleInfo : public BaseModuleInfo {
public:
    static constexpr const char* kNetPrefixVariable = "ZEB_CAN_NET_PREFIX";
    NodeModuleInfo(std::int32_t ownKind, std::int32_t moduleNumber, int argc, const char* const* argv);

    const char* mainName() const override;
    const char* boomFolderName(std::int32_t hwUnit) const override;

private:
    std::string m_prefix;
    std::string m_main;
    std::map<std::int32_t, std::string> m_local;
};
