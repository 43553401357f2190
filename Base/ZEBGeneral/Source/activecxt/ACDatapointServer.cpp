#include "Base/ZEBGeneral/Source/activecxt/ACDatapointServer.h"

#include "Base/ZEBGeneral/Source/datapoint/detail/ValueDatapoint.h"
#include "Base/ZEBGeneral/Source/log/LogDatapointConfig.h"

namespace zeb::activecxt {

ACDatapointServer::ACDatapointServer(zeb::datapoint::IDatapointServer* pProcessServer,
                                     zeb::events::IEventService* pEventService) {
    if (pProcessServer != nullptr && pEventService != nullptr) {
        m_spEventProxy = zeb::datapoint::createEventDatapointServerProxy(pProcessServer, pEventService);
        addServer(m_spEventProxy.get());
    } else if (pProcessServer != nullptr) {
        addServer(pProcessServer);
    }
}

ACDatapointServer::~ACDatapointServer() {
    if (m_spEventProxy) {
        removeServer(m_spEventProxy.get());
    }
}

zeb::datapoint::StringDatapoint* ACDatapointServer::statusDatapoint(const ZEBString& name) {
    const zeb::log::LogDatapointConfig config(name);
    if (supports(config)) {
        if (zeb::datapoint::StringDatapoint* pPoint = getString(config)) {
            return pPoint;
        }
    }
    std::lock_guard<std::mutex> lock(m_lock);
    auto& spPoint = m_ownPoints[std::string(name.text())];
    if (!spPoint) {
        spPoint = std::make_unique<zeb::datapoint::detail::LocalStringDatapoint>(config);
    }
    return spPoint.get();
}

} // namespace zeb::activecxt
