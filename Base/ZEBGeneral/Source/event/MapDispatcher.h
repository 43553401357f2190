#pragma once

// Routes an event to the handler function of its own class or, failing that, of its
// nearest base class that has one. Resolutions and misses are cached, so after the first
// event of a class a dispatch costs one map lookup.
//
// Not locked: only the thread that runs the owner's events may use it (canHandle included,
// since it fills the caches too).

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/event/Handler.h"
#include "Base/ZEBGeneral/Source/util/StaticCaster.h"
#include "Base/ZEBGeneral/Source/util/TypeInfo.h"

namespace zeb::events {

namespace detail {

class AbstractHandlerFunction {
public:
    virtual ~AbstractHandlerFunction() = default;
    virtual void invoke(const Event& event) = 0;
};

// Calls one Handler<E>, which it does not own.
template <class E, class Caster = zeb::util::StaticCaster>
class HandlerFunction : public AbstractHandlerFunction {
public:
    explicit HandlerFunction(Handler<E>* handler) : m_handler(handler) {}
    void invoke(const Event& event) override { m_handler->handle(Caster::template cast<const E>(event)); }

private:
    Handler<E>* m_handler;
};

} // namespace detail

template <class Caster = zeb::util::StaticCaster, class Lookup = SingleInheritanceLookup>
class MapDispatcher {
public:
    using FunctionPtr = std::shared_ptr<detail::AbstractHandlerFunction>;

    // Enters the function for the type unless the type already has one (the first stays).
    // The type leaves the negative cache. True when the entry was new.
    bool addHandler(const zeb::util::TypeInfo& type, FunctionPtr function, bool explicitType) {
        const bool inserted = m_handlers.emplace(type, std::move(function)).second;
        auto it = std::lower_bound(m_negative.begin(), m_negative.end(), type);
        if (it != m_negative.end() && *it == type) {
            m_negative.erase(it);
        }
        if (explicitType) {
            appendUnique(m_explicitTypes, type);
        }
        return inserted;
    }

    template <class E> bool addHandler(Handler<E>* h) {
        ZEB_REQUIRE_NOT_NULL(h);
        return addHandler(zeb::util::TypeInfo(typeid(E)),
                          std::make_shared<detail::HandlerFunction<E, Caster>>(h), true);
    }

    // True when a handler function ran for the event.
    bool dispatch(const Event& event) {
        detail::AbstractHandlerFunction* function = resolve(event);
        if (function == nullptr) {
            return false;
        }
        function->invoke(event);
        return true;
    }

    // Whether dispatch would call a handler; caches like dispatch, calls nothing.
    bool canHandle(const Event& event) { return resolve(event) != nullptr; }

    const std::vector<zeb::util::TypeInfo>& explicitTypes() const { return m_explicitTypes; }
    bool isNegativeCached(const zeb::util::TypeInfo& type) const {
        return std::binary_search(m_negative.begin(), m_negative.end(), type);
    }
    bool hasEntry(const zeb::util::TypeInfo& type) const { return m_handlers.count(type) != 0; }

private:
    detail::AbstractHandlerFunction* resolve(const Event& event) {
        const zeb::util::TypeInfo type(typeid(event));
        auto found = m_handlers.find(type);
        if (found != m_handlers.end()) {
            return found->second.get();
        }
        if (isNegativeCached(type)) {
            return nullptr;
        }
        zeb::util::TypeInfo base;
        try {
            base = Lookup::lookup(m_explicitTypes, event);
        } catch (const SingleInheritanceException&) {
            addNegative(type);
            throw;
        }
        if (base == nilType()) {
            addNegative(type);
            return nullptr;
        }
        auto baseEntry = m_handlers.find(base);
        if (baseEntry == m_handlers.end()) {
            // Only explicit types are candidates and each has an entry; stay safe regardless.
            addNegative(type);
            return nullptr;
        }
        FunctionPtr function = baseEntry->second;
        addHandler(type, function, false);
        return function.get();
    }

    void addNegative(const zeb::util::TypeInfo& type) {
        m_negative.push_back(type);
        std::sort(m_negative.begin(), m_negative.end());
    }

    std::vector<zeb::util::TypeInfo> m_explicitTypes;
    std::map<zeb::util::TypeInfo, FunctionPtr> m_handlers;
    std::vector<zeb::util::TypeInfo> m_negative;
};

} // namespace zeb::events
