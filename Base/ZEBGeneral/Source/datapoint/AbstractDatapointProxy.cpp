#include "Base/ZEBGeneral/Source/datapoint/AbstractDatapointProxy.h"

namespace zeb::datapoint {

AbstractDatapointProxy::AbstractDatapointProxy(Datapoint& self) : m_self(self), m_relay(*this) {}

AbstractDatapointProxy::~AbstractDatapointProxy() {
    try {
        disconnect();
    } catch (...) {
        // The real datapoint refused; nothing else to undo at this point.
    }
}

void AbstractDatapointProxy::subscribeProxy(const DatapointSubscription& subscription) {
    if (!m_subscribers.add(subscription.getSubscriber())) {
        return;
    }
    Datapoint* real = nullptr;
    try {
        real = &getRealDatapoint();
        real->subscribe(
            DatapointSubscription(&m_relay, subscription.getFirstFlag(), subscription.getSecondFlag()));
    } catch (...) {
        // A real datapoint that cannot be watched: the proxy cannot be either.
        m_subscribers.remove(subscription.getSubscriber());
        throw;
    }
    m_connectedTo.store(real);
    if (m_subscribers.isEmpty()) {
        // The last subscriber left while the relay was being subscribed.
        real->unsubscribe(&m_relay);
    }
}

void AbstractDatapointProxy::unsubscribeProxy(IDatapointSubscriber* subscriber) {
    if (!m_subscribers.remove(subscriber) || !m_subscribers.isEmpty()) {
        return;
    }
    Datapoint* real = m_connectedTo.load();
    if (real == nullptr) {
        return;
    }
    real->unsubscribe(&m_relay);
    if (!m_subscribers.isEmpty()) {
        // A new first subscriber came while the relay was being taken off.
        real->subscribe(DatapointSubscription(&m_relay, false, true));
    }
}

void AbstractDatapointProxy::disconnect() {
    if (Datapoint* real = m_connectedTo.exchange(nullptr)) {
        real->unsubscribe(&m_relay);
    }
}

} // namespace zeb::datapoint
