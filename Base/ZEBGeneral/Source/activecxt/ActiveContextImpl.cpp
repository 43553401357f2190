#include "Base/ZEBGeneral/Source/activecxt/ActiveContextImpl.h"

#include "Base/ZEBBasic/Source/memory/BoostMemoryPool.h"
#include "Base/ZEBGeneral/Source/activecxt/ACDatapointServer.h"
#include "Base/ZEBGeneral/Source/activecxt/ACMailService.h"
#include "Base/ZEBGeneral/Source/activecxt/ACMessageEndPoint.h"
#include "Base/ZEBGeneral/Source/activecxt/ACMessageService.h"
#include "Base/ZEBGeneral/Source/activecxt/ACTimerService.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/LocalKvtNode.h"
#include "Base/ZEBGeneral/Source/mail/MailEventFactory.h"
#include "Base/ZEBGeneral/Source/thread/ZEBTimerFactory.h"
#include "Base/ZEBGeneral/Source/thread/ZEBWorkerThread.h"
#include "Base/ZEBGeneral/Source/time/PerformanceCounter.h"

namespace zeb::activecxt::detail {

ActiveContextImpl::ActiveContextImpl(zeb::thread::ZEBWorkerThread& thread,
                                     zeb::events::IEventService& eventService, const ProcessIdent& process,
                                     std::shared_ptr<zeb::memory::IMemoryPool> spMemoryPool)
    : ActiveContextImpl(thread, thread.getPostOffice(), eventService, process, std::move(spMemoryPool)) {}

ActiveContextImpl::ActiveContextImpl(zeb::thread::IThread& thread, zeb::mail::IPostOffice* pPostOffice,
                                     zeb::events::IEventService& eventService, const ProcessIdent& process,
                                     std::shared_ptr<zeb::memory::IMemoryPool> spMemoryPool)
    : m_spMemoryPool(std::move(spMemoryPool)),
      m_pTimeStampProvider(&zeb::time::PerformanceCounter::instance()) {
    zeb::mail::SingletonMailEventFactory* pFactory = zeb::mail::SingletonMailEventFactory::instance();
    registerTimerMailCreator(*pFactory);

    m_spMailService =
        std::make_shared<ACMailService>(&eventService, pPostOffice, pFactory, m_spMemoryPool.get());

    auto spEndPoint = std::make_shared<ACMessageEndPoint>(&eventService, zeb::kvtnet::node::localKvtNode());
    m_spMessageService = std::make_shared<ACMessageService>(&thread, &eventService, spEndPoint);
    // Registered by the message service already; a repeated registration is ignored.
    eventService.addHandler(m_spMessageService.get());

    m_spTimerService = std::make_shared<ACTimerService>(m_spMailService.get(), &eventService,
                                                        m_pTimeStampProvider, m_spMemoryPool.get(),
                                                        &zeb::thread::ZEBTimerFactory::instance(), process);

    m_spDatapointServer = std::make_shared<ACDatapointServer>(
        &zeb::datapoint::MultiDatapointServer::instance(), &eventService, m_spMailService.get(), process);
    const ZEBString name = thread.getName();
    m_pStatusDatapoint = m_spDatapointServer->statusDatapoint(name);
    ZEBString errorName(name);
    errorName += "/ACEventServiceImpl";
    m_pErrorDatapoint = m_spDatapointServer->statusDatapoint(errorName);
}

ActiveContextImpl::~ActiveContextImpl() = default;

std::shared_ptr<zeb::memory::IMemoryPool> ActiveContextImpl::createMemoryPool() {
    return std::make_shared<zeb::memory::BoostMemoryPool<4096>>();
}

void ActiveContextImpl::setStatus(const char* text) {
    m_status = text;
    if (m_pStatusDatapoint != nullptr) {
        m_pStatusDatapoint->set(m_status);
    }
}

} // namespace zeb::activecxt::detail
