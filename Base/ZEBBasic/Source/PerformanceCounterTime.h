#pragma once

#include <cstdint>
#include <string>

class ZEBString;

// One reading of a high-resolution counter: ticks and ticks per second.
struct CounterReading {
    std::uint64_t value = 0;
    std::uint32_t frequency = 0;
};

// A counter reading turned into milliseconds and into an elapsed-time text, for the time
// column of the system log files.
class PerformanceCounterTime {
public:
    explicit PerformanceCounterTime(const CounterReading& reading);

    std::uint64_t milliseconds();
    // "hhh:mm:ss,uuuuuu".
    std::string text();
    void text(ZEBString& out);

    // The monotonic clock as a counter reading in microsecond ticks.
    static CounterReading now();

private:
    void compute();

    std::uint64_t m_value;
    std::uint32_t m_frequency;
    bool m_computed = false;
    std::uint64_t m_milliseconds = 0;
    std::uint32_t m_nanoseconds = 0;
};
