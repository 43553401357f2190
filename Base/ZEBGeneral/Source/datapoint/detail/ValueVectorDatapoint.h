#pragma once

#include <cstdint>
#include <memory>

#include "Base/ZEBGeneral/Source/datapoint/DatapointException.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/ValueDatapoint.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/VectorDatapointImpl.h"

namespace zeb::datapoint::detail {

// A vector datapoint whose value is the list of its elements' values. Each element is a
// ValueDatapoint with its own lock; no lock spans a whole read or write.
//
// A write stores every element first and notifies afterwards, so that a subscriber of an
// element who reads the whole vector from notify sees the complete new vector. Without
// notify-all only element 0 tells its subscribers (element 0 stands for the vector).
template <class I, class E = ValueDatapoint<typename I::ElementDatapoint>>
class ValueVectorDatapoint : public VectorDatapointImpl<I, E> {
public:
    using T = typename I::ElementType;

    // A vector of a fixed number of elements; each element shares one configuration made
    // from the vector's name and is indexed.
    ValueVectorDatapoint(const VectorDatapointConfig& config, std::int32_t size)
        : VectorDatapointImpl<I, E>(config), m_size(size < 0 ? 0 : size),
          m_elementConfig(std::make_shared<const DatapointConfig>(config.getName())) {}
    ValueVectorDatapoint(std::shared_ptr<const VectorDatapointConfig> config, std::int32_t size)
        : VectorDatapointImpl<I, E>(config), m_size(size < 0 ? 0 : size),
          m_elementConfig(std::make_shared<const DatapointConfig>(config->getName())) {}

    std::int32_t getSize() const override { return m_size; }

    ZEBVector<T>& get(ZEBVector<T>& values) const override {
        const std::int32_t size = this->getSize();
        values.resizeDiscarding(size);
        for (std::int32_t i = 0; i < size; ++i) {
            values[i] = this->getElement(i).get();
        }
        return values;
    }
    void set(const ZEBVector<T>& values) override { set(values, false); }
    void set(const ZEBVector<T>& values, bool notifyAll) override {
        const std::int32_t size = this->getSize();
        if (values.size() != size) {
            ZEB_THROW(WrongVectorSizeException, this->getConfig().getKey(), values.size(), size);
        }
        for (std::int32_t i = 0; i < size; ++i) {
            this->getElement(i).setSilently(values[i]);
        }
        for (std::int32_t i = 0; i < size && (i == 0 || notifyAll); ++i) {
            this->getElement(i).notifySubscribers();
        }
    }

protected:
    std::unique_ptr<E> createElement(std::int32_t) const override {
        return std::make_unique<E>(m_elementConfig, true);
    }

private:
    std::int32_t m_size;
    std::shared_ptr<const DatapointConfig> m_elementConfig;
};

using LocalLongVectorDatapoint = ValueVectorDatapoint<LongVectorDatapoint>;
using LocalFloatVectorDatapoint = ValueVectorDatapoint<FloatVectorDatapoint>;
using LocalBoolVectorDatapoint = ValueVectorDatapoint<BoolVectorDatapoint>;
using LocalWordVectorDatapoint = ValueVectorDatapoint<WordVectorDatapoint>;
using LocalDWordVectorDatapoint = ValueVectorDatapoint<DWordVectorDatapoint>;
using LocalDoubleVectorDatapoint = ValueVectorDatapoint<DoubleVectorDatapoint>;

} // namespace zeb::datapoint::detail
