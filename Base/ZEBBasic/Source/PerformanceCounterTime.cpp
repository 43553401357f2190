#include "Base/ZEBBasic/Source/PerformanceCounterTime.h"

#include <cstdio>
#include <ctime>

#include "Base/ZEBBasic/Source/ZEBString.h"

PerformanceCounterTime::PerformanceCounterTime(const CounterReading& reading)
    : m_value(reading.value), m_frequency(reading.frequency) {}

void PerformanceCounterTime::compute() {
    if (m_computed) {
        return;
    }
    m_computed = true;
    if (m_frequency == 0) {
        // A counter without a rate cannot be converted; report zero time.
        return;
    }
    const std::uint64_t f = m_frequency;
    const std::uint64_t seconds = m_value / f;
    const std::uint64_t remainder = m_value - seconds * f;
    const std::uint64_t ms = (remainder * 1000) / f;
    m_milliseconds = seconds * 1000 + ms;
    m_nanoseconds = static_cast<std::uint32_t>(((remainder - (f * ms) / 1000) * 1000000000ULL) / f);
}

std::uint64_t PerformanceCounterTime::milliseconds() {
    compute();
    return m_milliseconds;
}

std::string PerformanceCounterTime::text() {
    compute();
    const std::uint64_t totalUs = m_milliseconds * 1000 + m_nanoseconds / 1000;
    const std::uint64_t us = totalUs % 1000000;
    const std::uint64_t totalS = totalUs / 1000000;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%03d:%02d:%02d,%06d", static_cast<int>(totalS / 3600),
                  static_cast<int>((totalS / 60) % 60), static_cast<int>(totalS % 60), static_cast<int>(us));
    return buffer;
}

void PerformanceCounterTime::text(ZEBString& out) { out = text().c_str(); }

CounterReading PerformanceCounterTime::now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    CounterReading r;
    r.frequency = 1000000;
    r.value =
        static_cast<std::uint64_t>(ts.tv_sec) * 1000000ULL + static_cast<std::uint64_t>(ts.tv_nsec) / 1000;
    return r;
}
