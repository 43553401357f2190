#include "Base/ZEBGeneral/Source/time/StopWatch.h"

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/time/ITimeStampProvider.h"
#include "Base/ZEBBasic/Source/time/TimeStamp.h"
#include "Base/ZEBGeneral/Source/time/PerformanceCounter.h"

namespace zeb::time::detail {

StopWatchImpl::StopWatchImpl(ITimeStampProvider* pTimeProvider, std::uint32_t timeoutMs,
                             std::uint16_t timeoutUs)
    : m_pTimeProvider(pTimeProvider) {
    zeb::assert::assertNotNull(pTimeProvider, "pTimeProvider", __FILE__, __LINE__);
    TimeStamp stamp;
    m_pTimeProvider->timeStamp(stamp);
    m_tickFrequency = static_cast<std::uint32_t>(stamp.ticksPerSecond());
    m_microsecondsPerTick = 1000000.0 / static_cast<double>(m_tickFrequency);
    setTimeout(timeoutMs, timeoutUs);
}

std::uint64_t StopWatchImpl::now() {
    TimeStamp stamp;
    m_pTimeProvider->timeStamp(stamp);
    return stamp.ticks();
}

void StopWatchImpl::update() {
    if (m_running) {
        const std::uint64_t ticks = now();
        m_elapsedTicks += static_cast<std::int64_t>(ticks - m_referenceTicks);
        m_referenceTicks = ticks;
    }
}

std::uint64_t StopWatchImpl::toTicks(std::uint32_t milliseconds, std::uint16_t microseconds) const {
    const double seconds = milliseconds * 0.001 + microseconds * 0.000001;
    return static_cast<std::uint64_t>(seconds * m_tickFrequency + 0.5);
}

std::int64_t StopWatchImpl::toMicroseconds(std::int64_t ticks) const {
    return static_cast<std::int64_t>(static_cast<double>(ticks) * m_microsecondsPerTick);
}

void StopWatchImpl::setElapsed(std::uint32_t milliseconds, std::uint16_t microseconds) {
    m_elapsedTicks = static_cast<std::int64_t>(toTicks(milliseconds, microseconds));
    if (m_running) {
        m_referenceTicks = now();
    }
}

void StopWatchImpl::reset() {
    setElapsed(0, 0);
}

void StopWatchImpl::setTimeout(std::uint32_t milliseconds, std::uint16_t microseconds) {
    m_timeoutUs = static_cast<std::uint64_t>(milliseconds) * 1000u + microseconds;
    m_timeoutTicks = toTicks(milliseconds, microseconds);
}

void StopWatchImpl::start() {
    if (!m_running) {
        m_referenceTicks = now();
    }
    m_running = true;
}

void StopWatchImpl::stop() {
    update();
    m_running = false;
}

bool StopWatchImpl::isExpired() {
    update();
    return static_cast<std::uint64_t>(m_elapsedTicks) >= m_timeoutTicks;
}

std::int64_t StopWatchImpl::getElapsed() {
    update();
    return toMicroseconds(m_elapsedTicks);
}

std::int64_t StopWatchImpl::getRemaining() {
    if (isExpired()) {
        return 0;
    }
    return toMicroseconds(static_cast<std::int64_t>(m_timeoutTicks) - m_elapsedTicks);
}

} // namespace zeb::time::detail

namespace zeb::time {

StopWatch::StopWatch(std::uint32_t timeoutMs, std::uint16_t timeoutUs)
    : m_pImpl(new detail::StopWatchImpl(&PerformanceCounter::instance(), timeoutMs, timeoutUs)) {}

StopWatch::~StopWatch() {
    try {
        delete m_pImpl;
    } catch (...) {
    }
}

void StopWatch::setElapsed(std::uint32_t milliseconds, std::uint16_t microseconds) {
    m_pImpl->setElapsed(milliseconds, microseconds);
}
void StopWatch::reset() {
    m_pImpl->reset();
}
void StopWatch::setTimeout(std::uint32_t milliseconds, std::uint16_t microseconds) {
    m_pImpl->setTimeout(milliseconds, microseconds);
}
std::uint64_t StopWatch::getTimeout() const {
    return m_pImpl->getTimeout();
}
void StopWatch::start() {
    m_pImpl->start();
}
void StopWatch::stop() {
    m_pImpl->stop();
}
bool StopWatch::isExpired() {
    return m_pImpl->isExpired();
}
std::int64_t StopWatch::getElapsed() {
    return m_pImpl->getElapsed();
}
std::int64_t StopWatch::getRemaining() {
    return m_pImpl->getRemaining();
}
bool StopWatch::isRunning() const {
    return m_pImpl->isRunning();
}

} // namespace zeb::time
