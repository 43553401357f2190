#pragma once

// An active context: one framework thread with its own event queue and event service.

#include <cstdint>
#include <memory>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/activecxt/ACEventService.h"

namespace zeb::thread {
class IThread;
class ZEBWorkerThread;
} // namespace zeb::thread
namespace zeb::time {
class ITimerService;
}
namespace zeb::mail {
class IMailService;
}
namespace zeb::messaging {
class IMessageService;
}
namespace zeb::datapoint {
class IDatapointServer;
class StringDatapoint;
} // namespace zeb::datapoint
namespace zeb::memory {
class IMemoryPool;
}

namespace zeb::activecxt {

class IActiveContext {
public:
    virtual ~IActiveContext() = default;
    virtual void start() = 0;
    virtual zeb::events::IEventService* getEventService() = 0;
    virtual ZEBString getName() const = 0;
    virtual zeb::thread::IThread* thread() = 0;
    // The services below exist in a context with a process ident (and so a mailbox); a context
    // made with the default ident has its event service only and answers null for them.
    virtual zeb::time::ITimerService* timerService() = 0;
    virtual zeb::datapoint::IDatapointServer* datapointServer() = 0;
    virtual zeb::mail::IMailService* mailService() = 0;
    virtual zeb::messaging::IMessageService* messageService() = 0;
};

namespace detail {
class ActiveContextImpl;
}

// The thread is created suspended (it runs once the platform starts all processes) and
// serves its queue once start has been called. The event service is entered in the event
// dispatcher registry under the context's process ident (a default ident is not entered),
// as the last step of construction, so that a construction that fails leaves no entry.
//
// A context with a process ident is a process with a mailbox: its thread sleeps there,
// turns mails into events (timer mails, process mails, wake-ups) and then serves its queue;
// it has the timer, mail, message and datapoint services and a status datapoint named after
// the context. A context with the default ident serves its queue alone.
class ActiveContext : public IActiveContext {
public:
    static constexpr int kDefaultStackSize = 16384;
    static constexpr int kDefaultQueueLength = 100;

    ActiveContext(const char* name, const ProcessIdent& process, int priority, int stackSize, int queueLength,
                  void* pLogGroup = nullptr);
    ActiveContext(const char* name, const ProcessIdent& process, int priority, void* pLogGroup = nullptr);
    // On a thread that the caller made and keeps (a program whose own loop thread is to serve
    // the context): name and process ident are the thread's. The thread must outlive the
    // context; its mailbox length is not known here, so queueLength() answers 0.
    explicit ActiveContext(zeb::thread::ZEBWorkerThread& thread, void* pLogGroup = nullptr);
    ~ActiveContext() override;
    ActiveContext(const ActiveContext&) = delete;
    ActiveContext& operator=(const ActiveContext&) = delete;

    // Once; a second start throws IllegalStateException "I'm busy". Writes "Started" into the
    // status datapoint and queues ThisActiveContextStartedEvent.
    void start() override;
    zeb::thread::IThread* thread() override;
    zeb::time::ITimerService* timerService() override;
    zeb::datapoint::IDatapointServer* datapointServer() override;
    zeb::mail::IMailService* mailService() override;
    zeb::messaging::IMessageService* messageService() override;
    // Null in a context without process ident.
    zeb::datapoint::StringDatapoint* statusDatapoint() const;
    zeb::datapoint::StringDatapoint* errorDatapoint() const;
    // An exception that leaves a handler ends the context's loop after its report. By default
    // it then goes on to the thread's exception handling; with false the thread parks
    // instead (programs that show or test the report and go on). Before start.
    void setPassOnUncaught(bool passOn) { m_passOnUncaught = passOn; }
    zeb::events::IEventService* getEventService() override { return m_pEventService; }
    ACEventService& eventService() { return *m_pEventService; }
    ZEBString getName() const override { return m_name; }
    const ProcessIdent& process() const { return m_process; }
    int queueLength() const { return m_queueLength; }

private:
    class Loop;

    ActiveContext(const char* name, const ProcessIdent& process, int queueLength,
                  zeb::thread::ZEBWorkerThread* pThread, bool ownsThread);

    ZEBString m_name;
    ProcessIdent m_process;
    int m_queueLength;
    ACEventService* m_pEventService;
    Loop* m_pLoop;
    zeb::thread::ZEBWorkerThread* m_pThread;
    bool m_ownsThread = true;
    bool m_started = false;
    detail::ActiveContextImpl* m_pImpl = nullptr;
    bool m_passOnUncaught = true;
    // Outlives the event service, whose queue may hold events from it.
    std::shared_ptr<zeb::memory::IMemoryPool> m_spMemoryPool;
};

} // namespace zeb::activecxt
