#pragma once

#include <boost/random/mersenne_twister.hpp>
#include <cstdint>

#include "Base/Hw/Posix/ZEBMutex.h"

namespace zeb::math {

class IRandom {
public:
    virtual std::uint32_t next() = 0;
    virtual ~IRandom() = default;
};

// 32-bit random numbers from the MT19937 generator; next may be called from any thread.
class Random : public IRandom {
public:
    // Seeded with the low 32 bits of the performance-counter reading.
    Random();
    // A fixed seed, for reproducible sequences.
    explicit Random(std::uint32_t seed);

    std::uint32_t next() override;

    // The process-wide source, created on first use under the singleton lock.
    static IRandom& instance();

private:
    boost::random::mt19937 m_generator;
    ZEBMutex m_mutex{"Random"};
};

} // namespace zeb::math
