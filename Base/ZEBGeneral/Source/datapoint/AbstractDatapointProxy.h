#pragma once

#include <cstddef>
#include <atomic>

#include "Base/ZEBGeneral/Source/datapoint/Datapoint.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/SubscriptionHandler.h"

namespace zeb::datapoint {

// The subscriber side of a datapoint proxy. The proxy keeps its own subscribers; a relay
// subscribed to the real datapoint while the proxy has at least one subscriber passes each
// change on, with the proxy as the changed datapoint.
//
// Locks: a change runs real list lock -> proxy list lock; (un)subscribing takes the proxy's
// list lock and the real list lock one after the other, never both, so the two paths cannot
// wait for each other (also not when a subscriber unsubscribes from within notify). Since
// (un)subscribing the relay twice changes nothing, a first subscriber and a leaving last
// one racing each other settle by checking the list again after they told the real one.
class AbstractDatapointProxy {
public:
    virtual ~AbstractDatapointProxy();
    AbstractDatapointProxy(const AbstractDatapointProxy&) = delete;
    AbstractDatapointProxy& operator=(const AbstractDatapointProxy&) = delete;

    std::size_t getProxySubscriberCount() const { return m_subscribers.count(); }

protected:
    // self: the proxy as its subscribers see it.
    explicit AbstractDatapointProxy(Datapoint& self);

    void subscribeProxy(const DatapointSubscription& subscription);
    void unsubscribeProxy(IDatapointSubscriber* subscriber);
    // Takes the relay off the real datapoint; the derived proxy calls it on destruction.
    void disconnect();

    virtual Datapoint& getRealDatapoint() = 0;

    // Called when the real datapoint changed, on the thread that changed it; the default
    // tells the proxy's subscribers at once. A proxy that must tell them elsewhere (in
    // another thread) overrides it and calls notifyProxySubscribers there.
    virtual void onRealDatapointChanged() { notifyProxySubscribers(); }
    void notifyProxySubscribers() { m_subscribers.notifyAll(m_self); }

private:
    class Relay : public IDatapointSubscriber {
    public:
        explicit Relay(AbstractDatapointProxy& owner) : m_owner(owner) {}
        void notify(Datapoint&) override { m_owner.onRealDatapointChanged(); }

    private:
        AbstractDatapointProxy& m_owner;
    };

    Datapoint& m_self;
    detail::SubscriptionHandler m_subscribers;
    Relay m_relay;
    // The real datapoint once the relay was subscribed to it.
    std::atomic<Datapoint*> m_connectedTo{nullptr};
};

} // namespace zeb::datapoint
