#pragma once

#include <memory>
#include <type_traits>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/datapoint/Datapoint.h"
#include "Base/ZEBGeneral/Source/datapoint/TypedDatapoints.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/SubscriptionHandler.h"

namespace zeb::datapoint::detail {

// Implementation base of a typed datapoint I: configuration (shared), indexed flag and the
// subscribers. The notification is synchronous on the caller's thread.
template <class I> class DatapointImpl : public I {
public:
    DatapointImpl(std::shared_ptr<const DatapointConfig> config, bool indexed)
        : m_config(std::move(config)), m_indexed(indexed) {
        ZEB_REQUIRE_NOT_NULL(m_config.get());
    }
    // Keeps a copy of the configuration.
    DatapointImpl(const DatapointConfig& config, bool indexed)
        : DatapointImpl(std::shared_ptr<const DatapointConfig>(config.clone()), indexed) {}

    void accept(zeb::behavior::IVisitor& visitor) const override {
        Datapoint::dispatchVisit<I>(*this, visitor);
    }
    void accept(zeb::behavior::IVisitor& visitor) override { Datapoint::dispatchVisit<I>(*this, visitor); }

    const DatapointConfig& getConfig() const override { return *m_config; }
    void subscribe(const DatapointSubscription& subscription) override {
        m_subscribers.add(subscription.getSubscriber());
    }
    void unsubscribe(IDatapointSubscriber* subscriber) override { m_subscribers.remove(subscriber); }
    bool isIndexed() const override { return m_indexed; }

    // Tells every subscriber that the datapoint changed. Also used by servers whose values
    // change behind the datapoint's back.
    void notifySubscribers() { m_subscribers.notifyAll(*this); }

    const std::shared_ptr<const DatapointConfig>& getSharedConfig() const { return m_config; }
    std::size_t getSubscriberCount() const { return m_subscribers.count(); }

private:
    std::shared_ptr<const DatapointConfig> m_config;
    bool m_indexed;
    SubscriptionHandler m_subscribers;
};

} // namespace zeb::datapoint::detail
