#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/ZEBStopWatch.h"

// The high-resolution stop watch: counts whole microseconds from the high-resolution
// counter. The interface's times are microseconds here. One thread at a time; no lock.
// Expired when the elapsed time is greater than or equal to the timeout.
class ZEBFineStopWatch : public IZEBStopWatch {
public:
    // Counter reading and counts per second; the OS shell's monotonic counter by default.
    using CounterSource = double (*)();
    using FrequencySource = double (*)();

    ZEBFineStopWatch() = default;
    ZEBFineStopWatch(CounterSource counter, FrequencySource frequency)
        : m_counter(counter), m_frequency(frequency) {}

    bool isRunning() const override { return m_running; }
    bool setElapsed(std::int32_t us) override;
    bool isExpired() override;
    void start(bool reset) override;
    void start(std::int32_t timeoutUs, bool reset) override;
    std::int32_t elapsedMs() override { return elapsed(); }
    std::int32_t lapMs() override { return lap(); }
    std::int32_t stop() override;
    void reset() override;

    std::int32_t elapsed();
    std::int32_t lap();
    std::int32_t timeout() const { return m_timeout; }

private:
    double now() const;
    // Microseconds since the start count, truncated and kept to 32 bits; 0 when the
    // frequency is not positive.
    std::int32_t sinceStart() const;

    double m_startCount = 0.0;
    bool m_running = false;
    std::int32_t m_accumulated = 0;
    std::int32_t m_lapMark = 0;
    std::int32_t m_timeout = 0;
    CounterSource m_counter = nullptr;
    FrequencySource m_frequency = nullptr;
};
