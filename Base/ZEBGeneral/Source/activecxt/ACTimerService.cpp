#include "Base/ZEBGeneral/Source/activecxt/ACTimerService.h"

#include <algorithm>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/mail/IMailService.h"
#include "Base/ZEBGeneral/Source/mail/MailEventFactory.h"
#include "Base/ZEBGeneral/Source/thread/IThread.h"
#include "Base/ZEBGeneral/Source/thread/ZEBTimerFactory.h"

namespace zeb::activecxt::detail {

ACTimerService::ACTimerService(zeb::mail::IMailService* pMailService,
                               zeb::events::IEventService* pEventService,
                               zeb::time::ITimeStampProvider* pTimeStampProvider,
                               zeb::memory::IMemoryPool* pMemoryPool,
                               zeb::thread::IZEBTimerFactory* pTimerFactory, const ProcessIdent& owner)
    : m_pEventService(pEventService), m_pTimeStampProvider(pTimeStampProvider), m_pMemoryPool(pMemoryPool),
      m_pTimerFactory(pTimerFactory), m_owner(owner) {
    zeb::assert::assertNotNull(pMailService, "pMailService", __FILE__, __LINE__);
    zeb::assert::assertNotNull(pEventService, "pEventService", __FILE__, __LINE__);
    zeb::assert::assertNotNull(pTimerFactory, "pTimerFactory", __FILE__, __LINE__);
    pMailService->addMailHandler(this);
    m_pEventService->addHandler(this);
}

// The context tears its services down together: nothing is withdrawn from the other
// services. Timers still scheduled are withdrawn from the scheduler, which would otherwise
// go on mailing a mailbox that nobody reads any more.
ACTimerService::~ACTimerService() {
    for (Entry& entry : m_timers) {
        try {
            entry.spTimer->stop();
        } catch (...) {
        }
    }
}

bool ACTimerService::inContextThread() const {
    zeb::thread::IThread* pThread = m_pEventService->thread();
    return pThread != nullptr && pThread->isCurrentThread();
}

template <class E> void ACTimerService::forward(const E& event) {
    if (inContextThread()) {
        handle(event);
        return;
    }
    m_pEventService->dispatch(zeb::events::EventPtr(new (m_pMemoryPool) E(event)));
}

void ACTimerService::schedule(const zeb::time::TimeEventPtr& spEvent, std::int32_t timeMs) {
    zeb::assert::assertNotNull(spEvent.get(), "spEvent", __FILE__, __LINE__);
    forward(ScheduleTimerEvent(spEvent, timeMs, 0));
}

void ACTimerService::schedulePeriodic(const zeb::time::TimeEventPtr& spEvent, std::int32_t periodMs) {
    zeb::assert::assertNotNull(spEvent.get(), "spEvent", __FILE__, __LINE__);
    forward(ScheduleTimerEvent(spEvent, periodMs, 1));
}

void ACTimerService::cancel(const zeb::time::TimeEventPtr& spEvent) {
    zeb::assert::assertNotNull(spEvent.get(), "spEvent", __FILE__, __LINE__);
    forward(CancelTimerEvent(spEvent));
}

void ACTimerService::addHandler(zeb::time::ITimeEventHandler* h) {
    forward(AddTimeHandlerEvent(h));
}

void ACTimerService::removeHandler(zeb::time::ITimeEventHandler* h) {
    forward(RemoveTimeHandlerEvent(h));
}

void ACTimerService::handle(const ScheduleTimerEvent& event) {
    Entry entry{event.timeEvent(), m_pTimerFactory->createTimer()};
    entry.spTimer->setReceiver(m_owner);
    entry.spTimer->setTimeout(event.timeMs());
    entry.spTimer->setId(m_nextTimerId);
    entry.spTimer->setPeriodic(event.periodic() != 0);
    m_timers.push_back(std::move(entry));
    m_timers.back().spTimer->start();
    ++m_nextTimerId;
}

void ACTimerService::handle(const TimerMailEvent& event) {
    const std::int32_t id = event.message().timerId();
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [id](const Entry& entry) { return entry.spTimer->id() == id; });
    if (it == m_timers.end()) {
        return;
    }
    // The dispatch may come back here (a handler that cancels at once), so the entry is
    // settled first.
    zeb::time::TimeEventPtr spEvent = it->spEvent;
    if (!it->spTimer->isPeriodic()) {
        m_timers.erase(it);
    }
    m_pEventService->dispatch(spEvent);
}

void ACTimerService::handle(const CancelTimerEvent& event) {
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&event](const Entry& entry) { return entry.spEvent == event.timeEvent(); });
    if (it == m_timers.end()) {
        return;
    }
    // Withdrawn from the scheduler too: a cancelled periodic timer would otherwise mail the
    // context every period for the rest of the program, each mail only to be dropped here.
    it->spTimer->stop();
    m_timers.erase(it);
}

void ACTimerService::handle(const AddTimeHandlerEvent& event) {
    auto spFilter = std::make_shared<TimeEventHandlerFilter>(event.handler());
    m_handlers.push_back(spFilter);
    m_pEventService->addHandler(spFilter.get());
}

void ACTimerService::handle(const RemoveTimeHandlerEvent& event) {
    auto it = std::find_if(m_handlers.begin(), m_handlers.end(),
                           [&event](const std::shared_ptr<TimeEventHandlerFilter>& spFilter) {
                               return spFilter->target() == event.handler();
                           });
    if (it == m_handlers.end()) {
        return;
    }
    m_pEventService->removeHandler(it->get());
    m_handlers.erase(it);
}

void registerTimerMailCreator(zeb::mail::IMailEventFactory& factory) {
    static TimerMailEvent::Creator s_creator;
    factory.registerCreator(&s_creator);
}

} // namespace zeb::activecxt::detail
