#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/memory/IMemoryPool.h"
#include "Base/ZEBGeneral/Source/ZEBTimerMail.h"
#include "Base/ZEBGeneral/Source/activecxt/ContextServiceEvents.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/event/EventHandlerFilter.h"
#include "Base/ZEBGeneral/Source/mail/SingleMailHandler.h"
#include "Base/ZEBGeneral/Source/mail/ZEBMailEvent.h"
#include "Base/ZEBGeneral/Source/thread/IZEBTimer.h"
#include "Base/ZEBGeneral/Source/time/ITimerService.h"

namespace zeb::events {
class IEventService;
}
namespace zeb::mail {
class IMailService;
class IMailEventFactory;
} // namespace zeb::mail
namespace zeb::thread {
class IZEBTimerFactory;
}

namespace zeb::activecxt::detail {

using TimerMailEvent = zeb::mail::ZEBMailEvent<ZEBTimerMail, ZEBTimerMail::kMessageId>;

struct TimeEventHandlerCall {
    static bool call(zeb::time::ITimeEventHandler& h, const zeb::time::TimeEvent& event) {
        return h.handle(event);
    }
};

using TimeEventHandlerFilter =
    zeb::events::EventHandlerFilter<zeb::time::ITimeEventHandler, zeb::time::TimeEvent, TimeEventHandlerCall>;
using AddTimeHandlerEvent = AddHandlerEvent<zeb::time::ITimeEventHandler>;
using RemoveTimeHandlerEvent = RemoveHandlerEvent<zeb::time::ITimeEventHandler>;

// The timers of one context. Its tables live in the context's thread: calls from other
// threads travel there as internal events. Each scheduled time event gets a shared timer of
// the process's timer scheduler, which mails the context a timer mail when it is due; this
// service, as the handler of those mails, dispatches the time event.
class ACTimerService
    : public zeb::time::ITimerService,
      public zeb::mail::SingleMailHandler<TimerMailEvent>,
      public zeb::events::EventHandler<zeb::util::TypeList<ScheduleTimerEvent, CancelTimerEvent,
                                                           AddTimeHandlerEvent, RemoveTimeHandlerEvent>> {
public:
    // Registers itself with the mail service (timer mails) and the event service.
    ACTimerService(zeb::mail::IMailService* pMailService, zeb::events::IEventService* pEventService,
                   zeb::time::ITimeStampProvider* pTimeStampProvider, zeb::memory::IMemoryPool* pMemoryPool,
                   zeb::thread::IZEBTimerFactory* pTimerFactory, const ProcessIdent& owner);
    ~ACTimerService();
    ACTimerService(const ACTimerService&) = delete;
    ACTimerService& operator=(const ACTimerService&) = delete;

    zeb::time::ITimeStampProvider* timeStampProvider() override { return m_pTimeStampProvider; }
    void schedule(const zeb::time::TimeEventPtr& spEvent, std::int32_t timeMs) override;
    void schedulePeriodic(const zeb::time::TimeEventPtr& spEvent, std::int32_t periodMs) override;
    void cancel(const zeb::time::TimeEventPtr& spEvent) override;
    void addHandler(zeb::time::ITimeEventHandler* h) override;
    void removeHandler(zeb::time::ITimeEventHandler* h) override;

    // Inspection, context thread only.
    std::size_t timerCount() const { return m_timers.size(); }
    std::size_t handlerCount() const { return m_handlers.size(); }
    std::int32_t nextTimerId() const { return m_nextTimerId; }

    using zeb::events::EventHandler<zeb::util::TypeList<ScheduleTimerEvent, CancelTimerEvent,
                                                        AddTimeHandlerEvent, RemoveTimeHandlerEvent>>::handle;

protected:
    void handle(const TimerMailEvent& event) override;
    void handle(const ScheduleTimerEvent& event) override;
    void handle(const CancelTimerEvent& event) override;
    void handle(const AddTimeHandlerEvent& event) override;
    void handle(const RemoveTimeHandlerEvent& event) override;

private:
    struct Entry {
        zeb::time::TimeEventPtr spEvent;
        std::shared_ptr<zeb::thread::IZEBTimer> spTimer;
    };

    bool inContextThread() const;
    // Runs the event at once in the context's thread, else queues a pooled copy.
    template <class E> void forward(const E& event);

    zeb::events::IEventService* m_pEventService;
    zeb::time::ITimeStampProvider* m_pTimeStampProvider;
    zeb::memory::IMemoryPool* m_pMemoryPool;
    zeb::thread::IZEBTimerFactory* m_pTimerFactory;
    ProcessIdent m_owner;
    std::vector<Entry> m_timers;
    std::vector<std::shared_ptr<TimeEventHandlerFilter>> m_handlers;
    std::int32_t m_nextTimerId = 0;
};

// Enters the timer mail's mail event in the factory (once; a later registration is ignored).
void registerTimerMailCreator(zeb::mail::IMailEventFactory& factory);

} // namespace zeb::activecxt::detail
