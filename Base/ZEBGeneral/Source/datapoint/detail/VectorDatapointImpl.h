#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/datapoint/TypedDatapoints.h"

namespace zeb::datapoint::detail {

inline constexpr const char* kVectorSubscriptionText = "Subscription to vector datapoints not supported.";

// Implementation base of a vector datapoint I over element datapoints E. The elements are
// made on first use by createElement and owned here; getSize and createElement belong to
// the derived class.
template <class I, class E = typename I::ElementDatapoint> class VectorDatapointImpl : public I {
public:
    explicit VectorDatapointImpl(std::shared_ptr<const VectorDatapointConfig> config)
        : m_config(std::move(config)) {
        ZEB_REQUIRE_NOT_NULL(m_config.get());
    }
    // Keeps a copy of the configuration.
    explicit VectorDatapointImpl(const VectorDatapointConfig& config)
        : VectorDatapointImpl(std::shared_ptr<const VectorDatapointConfig>(config.clone())) {}

    void accept(zeb::behavior::IVisitor& visitor) const override {
        Datapoint::dispatchVisit<I, VectorDatapoint>(*this, visitor);
    }
    void accept(zeb::behavior::IVisitor& visitor) override {
        Datapoint::dispatchVisit<I, VectorDatapoint>(*this, visitor);
    }

    const DatapointConfig& getConfig() const override { return *m_config; }
    const VectorDatapointConfig& getVectorConfig() const { return *m_config; }
    const std::shared_ptr<const VectorDatapointConfig>& getSharedConfig() const { return m_config; }

    // Vectors are watched through their elements.
    void subscribe(const DatapointSubscription&) override {
        ZEB_THROW(zeb::exception::NotSupportedOperationException, kVectorSubscriptionText);
    }
    void unsubscribe(IDatapointSubscriber*) override {
        ZEB_THROW(zeb::exception::NotSupportedOperationException, kVectorSubscriptionText);
    }
    bool isIndexed() const override { return false; }

    // The element at index (0 <= index < getSize, else AssertIndexWithinBoundsFailure).
    // Missing elements up to index are created in ascending order.
    E& getElement(std::int32_t index) const {
        const std::int32_t size = this->getSize();
        ZEB_REQUIRE_INDEX(index, std::int32_t{0}, size);
        std::lock_guard<std::recursive_mutex> lock(m_elementsLock);
        for (auto next = static_cast<std::int32_t>(m_elements.size()); next <= index; ++next) {
            std::unique_ptr<E> element = createElement(next);
            ZEB_REQUIRE_NOT_NULL(element.get());
            m_elements.push_back(std::move(element));
        }
        return *m_elements[static_cast<std::size_t>(index)];
    }

protected:
    virtual std::unique_ptr<E> createElement(std::int32_t index) const = 0;

private:
    std::shared_ptr<const VectorDatapointConfig> m_config;
    mutable std::recursive_mutex m_elementsLock;
    mutable std::vector<std::unique_ptr<E>> m_elements;
};

} // namespace zeb::datapoint::detail
