#pragma once

// A filter over a fixed list of event types, answered by a handler table: an event passes
// when the table would route it to one of the listed types (its own class or its nearest
// listed base).

#include <memory>
#include <mutex>
#include <tuple>

#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/event/Handler.h"
#include "Base/ZEBGeneral/Source/event/MapDispatcher.h"

namespace zeb::events {

class IEventFilter {
public:
    virtual ~IEventFilter() = default;
    virtual bool accepts(const Event& event) = 0;
};

namespace detail {

// A typed handler that does nothing; it only marks its type in the table.
template <class E> class EventFilterHandler : public Handler<E> {
public:
    void handle(const E&) override {}
};

template <class... Es> class EventFilterImpl {
public:
    EventFilterImpl() {
        (m_table.template addHandler<Es>(&std::get<EventFilterHandler<Es>>(m_handlers)), ...);
    }
    EventFilterImpl(const EventFilterImpl&) = delete;
    EventFilterImpl& operator=(const EventFilterImpl&) = delete;
    bool canHandle(const Event& event) { return m_table.canHandle(event); }

private:
    std::tuple<EventFilterHandler<Es>...> m_handlers;
    MapDispatcher<zeb::util::StaticCaster, SingleInheritanceLookup> m_table;
};

} // namespace detail

// Not locked: one thread at a time (the table's cache is written by accepts).
template <class... Es> class EventFilter : public IEventFilter {
public:
    EventFilter() : m_pImpl(std::make_unique<detail::EventFilterImpl<Es...>>()) {}
    EventFilter(const EventFilter&) : EventFilter() {}
    EventFilter& operator=(const EventFilter&) { return *this; }
    ~EventFilter() override = default;
    // A class outside the single-inheritance scheme: SingleInheritanceException.
    bool accepts(const Event& event) override { return m_pImpl->canHandle(event); }

private:
    std::unique_ptr<detail::EventFilterImpl<Es...>> m_pImpl;
};

// The same filter for use from several threads: a subscription is matched on the
// registry's thread and, during a replay, on the republisher's.
template <class... Es> class LockedEventFilter : public IEventFilter {
public:
    bool accepts(const Event& event) override {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_filter.accepts(event);
    }

private:
    std::mutex m_lock;
    EventFilter<Es...> m_filter;
};

} // namespace zeb::events
