#pragma once

#include <memory>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/memory/IMemoryPool.h"

namespace zeb::events {
class IEventService;
}
namespace zeb::thread {
class IThread;
class ZEBWorkerThread;
} // namespace zeb::thread
namespace zeb::mail {
class IPostOffice;
}
namespace zeb::time {
class ITimeStampProvider;
}
namespace zeb::datapoint {
class StringDatapoint;
}

namespace zeb::activecxt {

class ACDatapointServer;

namespace detail {

class ACMailService;
class ACMessageService;
class ACTimerService;

// The services of a context with a mailbox, made and wired in a fixed order around the
// context's event service: mail service, message end point and message service, timer
// service, datapoint server, status datapoint. Services that refer to each other are held
// by shared pointers so they stay alive together.
class ActiveContextImpl {
public:
    // Builds everything; on failure what was made is released and the exception goes on.
    // The pool (4096-byte blocks) must outlive the event service: queued events come from it.
    ActiveContextImpl(zeb::thread::ZEBWorkerThread& thread, zeb::events::IEventService& eventService,
                      const ProcessIdent& process, std::shared_ptr<zeb::memory::IMemoryPool> spMemoryPool);
    // The same on any context thread that mails as a process through pPostOffice (a
    // synchronous worker thread).
    ActiveContextImpl(zeb::thread::IThread& thread, zeb::mail::IPostOffice* pPostOffice,
                      zeb::events::IEventService& eventService, const ProcessIdent& process,
                      std::shared_ptr<zeb::memory::IMemoryPool> spMemoryPool);
    // A pool of the kind a context uses.
    static std::shared_ptr<zeb::memory::IMemoryPool> createMemoryPool();
    ~ActiveContextImpl();
    ActiveContextImpl(const ActiveContextImpl&) = delete;
    ActiveContextImpl& operator=(const ActiveContextImpl&) = delete;

    ACMailService& mailService() { return *m_spMailService; }
    ACMessageService& messageService() { return *m_spMessageService; }
    ACTimerService& timerService() { return *m_spTimerService; }
    ACDatapointServer& datapointServer() { return *m_spDatapointServer; }
    zeb::time::ITimeStampProvider* timeStampProvider() const { return m_pTimeStampProvider; }
    zeb::memory::IMemoryPool& memoryPool() { return *m_spMemoryPool; }
    zeb::datapoint::StringDatapoint* statusDatapoint() const { return m_pStatusDatapoint; }
    // The context's error datapoint: "<name>/ACEventServiceImpl".
    zeb::datapoint::StringDatapoint* errorDatapoint() const { return m_pErrorDatapoint; }

    void setStatus(const char* text);
    const ZEBString& status() const { return m_status; }

private:
    std::shared_ptr<zeb::memory::IMemoryPool> m_spMemoryPool;
    std::shared_ptr<ACMailService> m_spMailService;
    std::shared_ptr<ACMessageService> m_spMessageService;
    std::shared_ptr<ACTimerService> m_spTimerService;
    std::shared_ptr<ACDatapointServer> m_spDatapointServer;
    zeb::time::ITimeStampProvider* m_pTimeStampProvider;
    zeb::datapoint::StringDatapoint* m_pStatusDatapoint = nullptr;
    zeb::datapoint::StringDatapoint* m_pErrorDatapoint = nullptr;
    ZEBString m_status;
};

} // namespace detail
} // namespace zeb::activecxt
