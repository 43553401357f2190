#pragma once

// Subscriptions by event type: an event matches when its single-inheritance chain reaches
// one of the subscribed types (its own class or a base of it).

#include <vector>

#include "Base/ZEBGeneral/Source/event/EventFilter.h"
#include "Base/ZEBGeneral/Source/event/IEventSubscription.h"
#include "Base/ZEBGeneral/Source/util/TypeInfo.h"

namespace zeb::events {

// Events of class E and of every class derived from it.
template <class E> class SingleEventSubscription : public IEventSubscription {
public:
    bool matches(const Event& event) const override {
        static const zeb::util::TypeInfo type(typeid(E));
        return event.inheritanceDistance(type) != -1;
    }
};

// Events that the filter over the listed types accepts (a listed class or a class whose
// nearest listed base exists). The filter keeps a lookup cache, so matches is locked.
template <class... Es> class MultiEventSubscription : public IEventSubscription {
public:
    bool matches(const Event& event) const override { return m_filter.accepts(event); }

private:
    mutable LockedEventFilter<Es...> m_filter;
};

namespace detail {

// The run-time form of SingleEventSubscription, for a type known only as an identity.
class SingleEventSubscriptionImpl : public IEventSubscription {
public:
    explicit SingleEventSubscriptionImpl(const zeb::util::TypeInfo& type) : m_type(type) {}
    bool matches(const Event& event) const override { return event.inheritanceDistance(m_type) != -1; }
    const zeb::util::TypeInfo& type() const { return m_type; }

private:
    zeb::util::TypeInfo m_type;
};

// Matches at the first stored type, in insertion order, on the event's chain; with no types
// it matches nothing.
class MultiEventSubscriptionImpl : public IEventSubscription {
public:
    void add(const zeb::util::TypeInfo& type) { m_types.push_back(type); }
    bool matches(const Event& event) const override {
        for (const zeb::util::TypeInfo& type : m_types) {
            if (event.inheritanceDistance(type) != -1) {
                return true;
            }
        }
        return false;
    }
    const std::vector<zeb::util::TypeInfo>& types() const { return m_types; }

private:
    std::vector<zeb::util::TypeInfo> m_types;
};

} // namespace detail

} // namespace zeb::events
