#pragma once

#include <memory>
#include <mutex>

#include "Base/ZEBBasic/Source/memory/LockingPolicy.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/DatapointImpl.h"

namespace zeb::datapoint::detail {

// A datapoint that holds its value itself, bound to no database item. The value has its own
// lock ("ValueDatapoint"); the subscribers are told after that lock is released, so a
// subscriber may read the value from notify. Numbers start at 0 and texts empty unless an
// initial value is given.
template <class I, class T = typename I::ValueType> class ValueDatapoint : public DatapointImpl<I> {
public:
    static constexpr const char* kLockName = "ValueDatapoint";

    explicit ValueDatapoint(const DatapointConfig& config, bool indexed = false)
        : DatapointImpl<I>(config, indexed) {}
    explicit ValueDatapoint(std::shared_ptr<const DatapointConfig> config, bool indexed = false)
        : DatapointImpl<I>(std::move(config), indexed) {}
    ValueDatapoint(const DatapointConfig& config, bool indexed, const T& initial)
        : DatapointImpl<I>(config, indexed), m_value(initial) {}
    ValueDatapoint(std::shared_ptr<const DatapointConfig> config, bool indexed, const T& initial)
        : DatapointImpl<I>(std::move(config), indexed), m_value(initial) {}

    T get(T& value) const override {
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        value = m_value;
        return value;
    }
    T get() const override {
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        return m_value;
    }
    void set(const T& value) override {
        setSilently(value);
        this->notifySubscribers();
    }
    // Stores without telling anybody.
    void setSilently(const T& value) {
        std::lock_guard<zeb::thread::CriticalSection> lock(m_lock);
        m_value = value;
    }

private:
    mutable zeb::thread::CriticalSection m_lock;
    T m_value{};
};

using LocalLongDatapoint = ValueDatapoint<LongDatapoint>;
using LocalFloatDatapoint = ValueDatapoint<FloatDatapoint>;
using LocalBoolDatapoint = ValueDatapoint<BoolDatapoint>;
using LocalStringDatapoint = ValueDatapoint<StringDatapoint>;
using LocalStringUCDatapoint = ValueDatapoint<StringUCDatapoint>;
using LocalWordDatapoint = ValueDatapoint<WordDatapoint>;
using LocalDWordDatapoint = ValueDatapoint<DWordDatapoint>;
using LocalDoubleDatapoint = ValueDatapoint<DoubleDatapoint>;

} // namespace zeb::datapoint::detail
