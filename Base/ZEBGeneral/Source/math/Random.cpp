#include "Base/ZEBGeneral/Source/math/Random.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/OsShell.h"

namespace zeb::math {

namespace {
std::uint32_t counterSeed() {
    // The counter reading is an 8-byte double; its low-order 32 bits vary fastest.
    double reading = 0.0;
    zeb::hw::OsShell::instance().performanceCounter(reading);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &reading, sizeof bits);
    return static_cast<std::uint32_t>(bits & 0xFFFFFFFFu);
}

std::atomic<Random*> s_random{nullptr};
} // namespace

Random::Random() : m_generator(counterSeed()) {}

Random::Random(std::uint32_t seed) : m_generator(seed) {}

std::uint32_t Random::next() {
    std::lock_guard<ZEBMutex> lock(m_mutex);
    return static_cast<std::uint32_t>(m_generator());
}

IRandom& Random::instance() {
    return createOnce(s_random, [] { return new Random(); });
}

} // namespace zeb::math
