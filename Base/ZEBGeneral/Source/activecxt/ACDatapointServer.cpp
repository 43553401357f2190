#include "Base/ZEBGeneral/Source/activecxt/ACDatapointServer.h"

#include "Base/ZEBGeneral/Source/GlobalDataBaseFactory.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/ValueDatapoint.h"
#include "Base/ZEBGeneral/Source/log/LogDatapointConfig.h"

namespace zeb::activecxt {

ACDatapointServer::ACDatapointServer(zeb::datapoint::IDatapointServer* pProcessServer,
                                     zeb::events::IEventService* pEventService,
                                     zeb::mail::IMailService* pMailService, const ProcessIdent& owner,
                                     const IZEBDataBase* pDataBase) {
    if (pProcessServer != nullptr && pEventService != nullptr) {
        m_spEventProxy = zeb::datapoint::createEventDatapointServerProxy(pProcessServer, pEventService);
        addServer(m_spEventProxy.get());
    } else if (pProcessServer != nullptr) {
        addServer(pProcessServer);
    }
    // Asking for the installed database before the program has installed one would make the
    // built-in one and bind the process to it: then the context offers no database items.
    if (pMailService != nullptr &&
        (pDataBase != nullptr || GlobalDataBaseFactory::instance().isInstalled())) {
        m_spDbServer = std::make_unique<zeb::datapoint::DbDatapointServer>(
            pDataBase != nullptr ? *pDataBase : IZEBDataBase(), owner, pMailService);
        addServer(m_spDbServer.get());
    }
}

ACDatapointServer::~ACDatapointServer() {
    if (m_spDbServer) {
        removeServer(m_spDbServer.get());
    }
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
