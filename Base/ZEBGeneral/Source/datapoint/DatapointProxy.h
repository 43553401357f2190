#pragma once

#include "Base/ZEBGeneral/Source/datapoint/AbstractDatapointProxy.h"
#include "Base/ZEBGeneral/Source/datapoint/TypedDatapoints.h"
#include "Base/ZEBGeneral/Source/structure/OwnershipPolicy.h"
#include "Base/ZEBGeneral/Source/structure/detail/ProxyImpl.h"

namespace zeb::datapoint {

namespace detail {

// The value operations of a typed datapoint T, forwarded to subject().
template <class T, class Kind = typename T::Kind> class ForwardingDatapoint;

template <class T> class ForwardingDatapoint<T, ScalarKind> : public T {
public:
    using V = typename T::ValueType;
    V get(V& value) const override { return subject().get(value); }
    V get() const override { return subject().get(); }
    void set(const V& value) override { subject().set(value); }

protected:
    virtual T& subject() const = 0;
};

template <class T> class ForwardingDatapoint<T, VectorKind> : public T {
public:
    using E = typename T::ElementType;
    std::int32_t getSize() const override { return subject().getSize(); }
    ZEBVector<E>& get(ZEBVector<E>& values) const override { return subject().get(values); }
    void set(const ZEBVector<E>& values) override { subject().set(values); }
    void set(const ZEBVector<E>& values, bool notifyAll) override { subject().set(values, notifyAll); }

protected:
    virtual T& subject() const = 0;
};

} // namespace detail

// A datapoint that forwards every operation to a real datapoint of type T, which it holds
// under the ownership policy (NoDelete: never deleted). Without a real datapoint at
// construction, the first operation that needs it calls createRealSubject. The proxy keeps
// its own subscribers and answers accept itself.
template <class T, class Policy = zeb::structure::NoDelete>
class DatapointProxy : public detail::ForwardingDatapoint<T>,
                       public AbstractDatapointProxy,
                       protected zeb::structure::detail::ProxyImpl<T, Policy> {
    using Holder = zeb::structure::detail::ProxyImpl<T, Policy>;

public:
    explicit DatapointProxy(T* realSubject = nullptr)
        : AbstractDatapointProxy(static_cast<Datapoint&>(*this)), Holder(realSubject) {}
    ~DatapointProxy() override { disconnect(); }

    void accept(zeb::behavior::IVisitor& visitor) const override {
        Datapoint::dispatchVisit<DatapointProxy, T>(*this, visitor);
    }
    void accept(zeb::behavior::IVisitor& visitor) override {
        Datapoint::dispatchVisit<DatapointProxy, T>(*this, visitor);
    }

    const DatapointConfig& getConfig() const override { return subject().getConfig(); }
    void subscribe(const DatapointSubscription& subscription) override { subscribeProxy(subscription); }
    void unsubscribe(IDatapointSubscriber* subscriber) override { unsubscribeProxy(subscriber); }
    bool isIndexed() const override { return subject().isIndexed(); }

    T& getRealSubject() const { return Holder::getRealSubject(); }

protected:
    T& subject() const override { return Holder::getRealSubject(); }
    Datapoint& getRealDatapoint() override { return subject(); }
};

} // namespace zeb::datapoint
