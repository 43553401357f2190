#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/memory/SmallObject.h"

namespace zeb::time {

class ITimeStampProvider;

// A resumable stop watch with a time-out, counted in the ticks of a time-stamp provider and
// reported in microseconds. Belongs to one thread at a time.
class IStopWatch {
public:
    virtual ~IStopWatch() = default;
    virtual void setElapsed(std::uint32_t milliseconds, std::uint16_t microseconds) = 0;
    virtual void reset() = 0;
    virtual void setTimeout(std::uint32_t milliseconds, std::uint16_t microseconds) = 0;
    virtual std::uint64_t getTimeout() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isExpired() = 0;
    virtual std::int64_t getElapsed() = 0;
    virtual std::int64_t getRemaining() = 0;
    virtual bool isRunning() const = 0;
};

namespace detail {

class StopWatchImpl : public IStopWatch, public zeb::memory::SmallObject<128> {
public:
    // A null provider throws AssertNotNullFailure "pTimeProvider".
    StopWatchImpl(ITimeStampProvider* pTimeProvider, std::uint32_t timeoutMs, std::uint16_t timeoutUs);

    void setElapsed(std::uint32_t milliseconds, std::uint16_t microseconds) override;
    void reset() override;
    void setTimeout(std::uint32_t milliseconds, std::uint16_t microseconds) override;
    std::uint64_t getTimeout() const override { return m_timeoutUs; }
    void start() override;
    void stop() override;
    bool isExpired() override;
    std::int64_t getElapsed() override;
    std::int64_t getRemaining() override;
    bool isRunning() const override { return m_running; }

private:
    std::uint64_t now();
    void update();
    std::uint64_t toTicks(std::uint32_t milliseconds, std::uint16_t microseconds) const;
    std::int64_t toMicroseconds(std::int64_t ticks) const;

    ITimeStampProvider* m_pTimeProvider;
    std::uint32_t m_tickFrequency = 0;
    double m_microsecondsPerTick = 0.0;
    std::uint64_t m_referenceTicks = 0;
    std::int64_t m_elapsedTicks = 0;
    std::uint64_t m_timeoutUs = 0;
    std::uint64_t m_timeoutTicks = 0;
    bool m_running = false;
};

} // namespace detail

// On the process-wide performance counter.
class StopWatch : public IStopWatch, public zeb::memory::SmallObject<128> {
public:
    StopWatch(std::uint32_t timeoutMs, std::uint16_t timeoutUs);
    ~StopWatch() override;
    StopWatch(const StopWatch&) = delete;
    StopWatch& operator=(const StopWatch&) = delete;

    void setElapsed(std::uint32_t milliseconds, std::uint16_t microseconds) override;
    void reset() override;
    void setTimeout(std::uint32_t milliseconds, std::uint16_t microseconds) override;
    std::uint64_t getTimeout() const override;
    void start() override;
    void stop() override;
    bool isExpired() override;
    std::int64_t getElapsed() override;
    std::int64_t getRemaining() override;
    bool isRunning() const override;

private:
    detail::StopWatchImpl* m_pImpl;
};

} // namespace zeb::time
