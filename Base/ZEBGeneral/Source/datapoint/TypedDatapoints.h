#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Include/ZEBVector.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBStringUC.h"
#include "Base/ZEBGeneral/Source/datapoint/Datapoint.h"
#include "Base/ZEBGeneral/Source/datapoint/DatapointException.h"

// The typed datapoint interfaces. 32-bit items are std::int32_t / std::uint32_t on every
// platform, so that a datapoint holds exactly what the database item holds.

namespace zeb::datapoint {

namespace detail {

struct ScalarKind {};
struct VectorKind {};

// One value of type T. The callers' several names for the same operations are offered side
// by side: get(out) / get() / value() / getValue() and set() / setValue().
template <class T> class ScalarDatapoint : public Datapoint {
public:
    using ValueType = T;
    using Kind = ScalarKind;

    // Reads the current value into the caller's variable and returns it.
    virtual T get(T& value) const = 0;
    virtual T get() const = 0;
    // Stores the value and notifies the subscribers.
    virtual void set(const T& value) = 0;

    T value() const { return get(); }
    T getValue() const { return get(); }
    void setValue(const T& value) { set(value); }
};

} // namespace detail

class LongDatapoint : public detail::ScalarDatapoint<std::int32_t> {};
class FloatDatapoint : public detail::ScalarDatapoint<float> {};
class BoolDatapoint : public detail::ScalarDatapoint<bool> {};
class StringDatapoint : public detail::ScalarDatapoint<ZEBString> {};
class StringUCDatapoint : public detail::ScalarDatapoint<ZEBStringUC> {};
class WordDatapoint : public detail::ScalarDatapoint<std::uint16_t> {};
class DWordDatapoint : public detail::ScalarDatapoint<std::uint32_t> {};
class DoubleDatapoint : public detail::ScalarDatapoint<double> {};

// The one base of all vector datapoints (a run-time type test recognises a vector by it).
// Vector datapoints cannot be subscribed; subscribe to their elements instead.
class VectorDatapoint : public Datapoint {
public:
    // Number of elements.
    virtual std::int32_t getSize() const = 0;
    std::int32_t size() const { return getSize(); }
};

namespace detail {

template <class E, class ElementDatapointType> class TypedVectorDatapoint : public VectorDatapoint {
public:
    using ElementType = E;
    using VectorType = ZEBVector<E>;
    using ElementDatapoint = ElementDatapointType;
    using Kind = VectorKind;

    // Reads the whole vector into the caller's vector (resized to getSize) and returns it.
    virtual ZEBVector<E>& get(ZEBVector<E>& values) const = 0;
    // Same as set(values, false).
    virtual void set(const ZEBVector<E>& values) = 0;
    // The size must equal getSize, else WrongVectorSizeException and nothing changes.
    virtual void set(const ZEBVector<E>& values, bool notifyAll) = 0;

    // Array forms: the count must equal getSize (else WrongVectorSizeException), so that a
    // short array is never overrun.
    void getArray(E* values, std::int32_t count) const {
        checkCount(count);
        ZEBVector<E> current;
        get(current);
        for (std::int32_t i = 0; i < count && i < current.size(); ++i) {
            values[i] = current[i];
        }
    }
    void setArray(const E* values, std::int32_t count) {
        checkCount(count);
        ZEBVector<E> next(count, E{});
        for (std::int32_t i = 0; i < count; ++i) {
            next[i] = values[i];
        }
        set(next);
    }

private:
    void checkCount(std::int32_t count) const {
        if (count != getSize()) {
            ZEB_THROW(WrongVectorSizeException, getConfig().getKey(), count, getSize());
        }
    }
};

} // namespace detail

class LongVectorDatapoint : public detail::TypedVectorDatapoint<std::int32_t, LongDatapoint> {};
class FloatVectorDatapoint : public detail::TypedVectorDatapoint<float, FloatDatapoint> {};
class BoolVectorDatapoint : public detail::TypedVectorDatapoint<bool, BoolDatapoint> {};
class WordVectorDatapoint : public detail::TypedVectorDatapoint<std::uint16_t, WordDatapoint> {};
class DWordVectorDatapoint : public detail::TypedVectorDatapoint<std::uint32_t, DWordDatapoint> {};
class DoubleVectorDatapoint : public detail::TypedVectorDatapoint<double, DoubleDatapoint> {};

} // namespace zeb::datapoint
