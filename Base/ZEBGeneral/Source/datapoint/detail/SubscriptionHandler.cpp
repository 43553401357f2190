#include "Base/ZEBGeneral/Source/datapoint/detail/SubscriptionHandler.h"

#include <algorithm>

#include "Base/ZEBBasic/Source/BaseException.h"

namespace zeb::datapoint::detail {

bool SubscriptionHandler::add(IDatapointSubscriber* subscriber) {
    ZEB_REQUIRE_NOT_NULL(subscriber);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (std::find(m_subscribers.begin(), m_subscribers.end(), subscriber) != m_subscribers.end()) {
        return false;
    }
    m_subscribers.push_back(subscriber);
    return true;
}

bool SubscriptionHandler::remove(IDatapointSubscriber* subscriber) {
    if (subscriber == nullptr) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = std::find(m_subscribers.begin(), m_subscribers.end(), subscriber);
    if (it == m_subscribers.end()) {
        return false;
    }
    if (m_notifyDepth > 0) {
        *it = nullptr;
        m_hasBlanks = true;
    } else {
        m_subscribers.erase(it);
    }
    return true;
}

void SubscriptionHandler::notifyAll(Datapoint& datapoint) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    struct DepthGuard {
        SubscriptionHandler& handler;
        explicit DepthGuard(SubscriptionHandler& h) : handler(h) { ++handler.m_notifyDepth; }
        ~DepthGuard() {
            if (--handler.m_notifyDepth == 0 && handler.m_hasBlanks) {
                handler.compact();
            }
        }
    } guard(*this);
    // Indexes stay valid: entries are only blanked or appended while notifying.
    const std::size_t count = m_subscribers.size();
    for (std::size_t i = 0; i < count; ++i) {
        IDatapointSubscriber* subscriber = m_subscribers[i];
        if (subscriber != nullptr) {
            subscriber->notify(datapoint);
        }
    }
}

bool SubscriptionHandler::contains(IDatapointSubscriber* subscriber) const {
    if (subscriber == nullptr) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return std::find(m_subscribers.begin(), m_subscribers.end(), subscriber) != m_subscribers.end();
}

std::size_t SubscriptionHandler::count() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return static_cast<std::size_t>(std::count_if(m_subscribers.begin(), m_subscribers.end(),
                                                  [](IDatapointSubscriber* s) { return s != nullptr; }));
}

void SubscriptionHandler::compact() {
    m_subscribers.erase(std::remove(m_subscribers.begin(), m_subscribers.end(), nullptr),
                        m_subscribers.end());
    m_hasBlanks = false;
}

} // namespace zeb::datapoint::detail
