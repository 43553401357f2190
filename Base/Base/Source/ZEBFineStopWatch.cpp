#include "Base/Base/Source/ZEBFineStopWatch.h"

#include <cmath>

#include "Base/Hw/Posix/OsShell.h"

namespace {
// The OS shell's counter counts nanoseconds.
constexpr double kShellFrequency = 1e9;
} // namespace

double ZEBFineStopWatch::now() const {
    return m_counter != nullptr ? m_counter() : oshPerfCounter();
}

std::int32_t ZEBFineStopWatch::sinceStart() const {
    const double frequency =
        m_frequency != nullptr ? m_frequency() : (m_counter != nullptr ? 0.0 : kShellFrequency);
    if (!(frequency > 0.0)) {
        return 0;
    }
    const double us = std::trunc((now() - m_startCount) * 1000000.0 / frequency);
    // Low 32 bits of the count, as the counter arithmetic wraps.
    const auto wide = static_cast<std::int64_t>(std::fmod(us, 4294967296.0));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
}

bool ZEBFineStopWatch::setElapsed(std::int32_t us) {
    if (m_running) {
        return false;
    }
    m_accumulated = us;
    return true;
}

bool ZEBFineStopWatch::isExpired() {
    return elapsedMs() >= m_timeout;
}

void ZEBFineStopWatch::start(bool resetFirst) {
    if (resetFirst) {
        reset();
    }
    if (!m_running) {
        m_startCount = now();
        m_running = true;
        m_lapMark = 0;
        m_timeout = 0;
    }
}

void ZEBFineStopWatch::start(std::int32_t timeoutUs, bool resetFirst) {
    if (resetFirst) {
        reset();
    }
    if (!m_running) {
        m_startCount = now();
        m_running = true;
        m_lapMark = 0;
        m_timeout = timeoutUs;
    }
}

std::int32_t ZEBFineStopWatch::elapsed() {
    if (!m_running) {
        return m_accumulated;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_accumulated) +
                                     static_cast<std::uint32_t>(sinceStart()));
}

std::int32_t ZEBFineStopWatch::lap() {
    if (!m_running) {
        return 0;
    }
    const std::int32_t total = elapsed();
    const std::int32_t result = total - m_lapMark;
    m_lapMark = total;
    return result;
}

std::int32_t ZEBFineStopWatch::stop() {
    if (m_running) {
        m_running = false;
        m_accumulated = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_accumulated) +
                                                  static_cast<std::uint32_t>(sinceStart()));
    }
    return m_accumulated;
}

void ZEBFineStopWatch::reset() {
    m_accumulated = 0;
    m_running = false;
}
