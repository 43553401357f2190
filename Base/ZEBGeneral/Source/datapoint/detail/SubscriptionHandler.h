#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "Base/ZEBGeneral/Source/datapoint/Datapoint.h"

namespace zeb::datapoint::detail {

// A datapoint's subscriber list and its lock. Notification runs under the lock, in
// subscription order, on the caller's thread. The lock may be entered again by the notifying
// thread, so a subscriber may subscribe or unsubscribe (also itself) from within notify: a
// removal during a notification only blanks the entry, which is not called any more and is
// taken out once the outermost notification is over; a subscriber added during a
// notification hears from the next change on.
class SubscriptionHandler {
public:
    SubscriptionHandler() = default;
    SubscriptionHandler(const SubscriptionHandler&) = delete;
    SubscriptionHandler& operator=(const SubscriptionHandler&) = delete;

    // True when the subscriber was added; false when already listed. A null subscriber
    // throws AssertNotNullFailure.
    bool add(IDatapointSubscriber* subscriber);
    // True when it was listed.
    bool remove(IDatapointSubscriber* subscriber);
    void notifyAll(Datapoint& datapoint);

    bool contains(IDatapointSubscriber* subscriber) const;
    std::size_t count() const;
    bool isEmpty() const { return count() == 0; }

private:
    void compact();

    mutable std::recursive_mutex m_lock;
    std::vector<IDatapointSubscriber*> m_subscribers;
    int m_notifyDepth = 0;
    bool m_hasBlanks = false;
};

} // namespace zeb::datapoint::detail
