#include "Base/ZEBGeneral/Source/fsm/DeferredEventManager.h"

namespace zeb::fsm {

DeferredEventManager::DeferredEventManager(IEventDispatcher* pDispatcher) : m_pDispatcher(pDispatcher) {
    ZEB_FSM_NOT_NULL(pDispatcher, "pDispatcher");
}

bool DeferredEventManager::isDeferredByListedType(const Event& e) const {
    for (const auto& entry : m_types) {
        if (e.inheritanceDistance(entry.first) >= 0) {
            return true;
        }
    }
    return false;
}

void DeferredEventManager::defer(const EventPtr& spEvent) {
    ZEB_FSM_NOT_NULL(spEvent.get(), "spEvent");
    m_events.push_back(spEvent);
}

void DeferredEventManager::stateEntered(const IState* pState) {
    const unsigned count = pState->getDeferredEventCount();
    for (unsigned i = 0; i < count; ++i) {
        const TypeInfo& type = *pState->getDeferredEvent(i);
        bool listed = false;
        for (auto& entry : m_types) {
            if (entry.first == type) {
                ++entry.second;
                listed = true;
                break;
            }
        }
        if (!listed) {
            m_types.push_back(std::make_pair(type, 1u));
        }
    }
}

void DeferredEventManager::stateExited(const IState* pState) {
    const unsigned count = pState->getDeferredEventCount();
    if (count == 0) {
        return;
    }
    for (unsigned i = 0; i < count; ++i) {
        const TypeInfo& type = *pState->getDeferredEvent(i);
        for (auto it = m_types.begin(); it != m_types.end(); ++it) {
            if (it->first == type) {
                if (--it->second == 0) {
                    m_types.erase(it);
                }
                break;
            }
        }
    }
    for (auto it = m_events.begin(); it != m_events.end();) {
        if (isDeferred(**it)) {
            ++it;
            continue;
        }
        // Off the list before it goes back to the machine, so that a throwing dispatch
        // leaves only the events not yet released.
        EventPtr spEvent = *it;
        it = m_events.erase(it);
        m_pDispatcher->dispatch(spEvent);
    }
}

unsigned DeferredEventManager::deferralCount(const TypeInfo& type) const {
    for (const auto& entry : m_types) {
        if (entry.first == type) {
            return entry.second;
        }
    }
    return 0;
}

} // namespace zeb::fsm
