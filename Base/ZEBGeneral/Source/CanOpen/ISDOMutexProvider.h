#pragma once

#include <cstdint>

namespace zeb {
class ZEBMutexBase;
}

namespace zeb::can_open {

// Which lock guards an SDO transfer: a 16-bit selector (non-zero: a transfer that stays on
// the own node) and the node number of the transfer's partner.
struct SDOMutexKey {
    std::uint16_t selector = 0;
    std::int32_t node = 0;
};

// Hands out the lock of an SDO transfer; installed once into the SDO factory.
class ISDOMutexProvider {
public:
    virtual ~ISDOMutexProvider() = default;
    virtual zeb::ZEBMutexBase& mutexFor(const SDOMutexKey& key) = 0;
};

} // namespace zeb::can_open
