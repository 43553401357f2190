#pragma once

#include <utility>

#include "Base/ZEBGeneral/Source/fsm/IState.h"
#include "Base/ZEBGeneral/Source/util/PooledList.h"

namespace zeb::fsm {

// Holds back the events that an active state defers and hands them back to the machine
// once no active state defers their type any more.
class DeferredEventManager {
public:
    explicit DeferredEventManager(IEventDispatcher* pDispatcher);

    DeferredEventManager(const DeferredEventManager&) = delete;
    DeferredEventManager& operator=(const DeferredEventManager&) = delete;

    bool isDeferred(const Event& e) const { return !m_types.empty() && isDeferredByListedType(e); }
    void defer(const EventPtr& spEvent);
    void stateEntered(const IState* pState);
    void stateExited(const IState* pState);

    // For diagnostics and tests.
    std::size_t deferredEventCount() const { return m_events.size(); }
    // How many active states defer the type; 0 when it is not listed.
    unsigned deferralCount(const TypeInfo& type) const;

private:
    bool isDeferredByListedType(const Event& e) const;

    IEventDispatcher* m_pDispatcher;
    util::PooledList<std::pair<TypeInfo, unsigned>> m_types;
    util::PooledList<EventPtr> m_events;
};

} // namespace zeb::fsm
