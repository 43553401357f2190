#pragma once

// The timers of an active context: a client hands the service one of its own time events
// and a time; when the time has passed, that very event instance is dispatched into the
// context's queue, once or every period, until the client cancels it.

#include <cstdint>

#include "Base/ZEBGeneral/Source/event/Handler.h"
#include "Base/ZEBGeneral/Source/event/MapDispatcher.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/time/TimeEvent.h"
#include "Base/ZEBGeneral/Source/util/TypeList.h"

namespace zeb::time {

class ITimeStampProvider;

// Receives the time events that the context delivers.
class ITimeEventHandler {
public:
    virtual ~ITimeEventHandler() = default;
    // True when handled.
    virtual bool handle(const TimeEvent& event) = 0;
};

// Every operation may be called from any thread and returns at once; none reports an
// outcome. The context owns the service, so there is no virtual destructor here.
class ITimerService {
public:
    virtual ITimeStampProvider* timeStampProvider() = 0;
    // A null event is refused with the assertion "spEvent" and nothing is scheduled.
    virtual void schedule(const TimeEventPtr& spEvent, std::int32_t timeMs) = 0;
    virtual void schedulePeriodic(const TimeEventPtr& spEvent, std::int32_t periodMs) = 0;
    // Forgets the oldest entry of this instance; a cancel of an instance not scheduled is
    // ignored.
    virtual void cancel(const TimeEventPtr& spEvent) = 0;
    virtual void addHandler(ITimeEventHandler* h) = 0;
    virtual void removeHandler(ITimeEventHandler* h) = 0;

protected:
    ~ITimerService() = default;
};

template <class TList> class TimeEventHandler;

// A time-event handler for a list of time-event types: each event goes to the typed handler
// of its class or of its nearest listed base.
template <class... Ts>
class TimeEventHandler<zeb::util::TypeList<Ts...>>
    : public ITimeEventHandler, public zeb::events::MultiHandler<zeb::util::TypeList<Ts...>> {
public:
    bool handle(const TimeEvent& event) override { return this->dispatcher().dispatch(event); }
};

// A time-event handler bound to one time-event instance: other instances are declined.
template <class E> class TimeEventInstanceHandler : public ITimeEventHandler, public zeb::events::Handler<E> {
public:
    explicit TimeEventInstanceHandler(const E* pInstance = nullptr) : m_pInstance(pInstance) {}
    void bind(const E* pInstance) { m_pInstance = pInstance; }
    const E* instance() const { return m_pInstance; }

    bool handle(const TimeEvent& event) override {
        if (m_pInstance == nullptr || static_cast<const TimeEvent*>(m_pInstance) != &event) {
            return false;
        }
        static_cast<zeb::events::Handler<E>*>(this)->handle(*m_pInstance);
        return true;
    }

private:
    const E* m_pInstance;
};

} // namespace zeb::time
