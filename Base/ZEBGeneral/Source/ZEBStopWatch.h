#pragma once

#include <cstdint>

// A millisecond stop watch on the system tick count with an optional timeout.
class IZEBStopWatch {
public:
    virtual bool isRunning() const = 0;
    virtual bool setElapsed(std::int32_t ms) = 0;
    virtual bool isExpired() = 0;
    virtual void start(bool reset) = 0;
    virtual void start(std::int32_t timeoutMs, bool reset) = 0;
    virtual std::int32_t elapsedMs() = 0;
    virtual std::int32_t lapMs() = 0;
    virtual std::int32_t stop() = 0;
    virtual void reset() = 0;
    virtual ~IZEBStopWatch() = default;
};

// Tick differences are taken modulo 2^32, so a watch keeps counting across the wrap of the
// tick counter. Not thread-safe.
class ZEBStopWatch : public IZEBStopWatch {
public:
    // The milliseconds-since-boot counter; the OS shell's by default.
    using TickSource = std::uint32_t (*)();

    ZEBStopWatch() = default;
    explicit ZEBStopWatch(TickSource ticks) : m_ticks(ticks) {}

    bool isRunning() const override { return m_running != 0; }
    // Only while stopped: takes the value and gives true.
    bool setElapsed(std::int32_t ms) override;
    // Elapsed time past the timeout, compared as signed numbers.
    bool isExpired() override;
    void start(bool reset) override;
    void start(std::int32_t timeoutMs, bool reset) override;
    std::int32_t elapsedMs() override;
    std::int32_t lapMs() override;
    std::int32_t stop() override;
    void reset() override;

    std::int32_t timeout() const { return m_timeout; }

private:
    std::uint32_t now() const;
    std::int32_t sinceBegin() const;

    std::int32_t m_timeout = 0;
    std::uint32_t m_begin = 0;
    std::int32_t m_accumulated = 0;
    std::int32_t m_lapMark = 0;
    std::uint8_t m_running = 0;
    TickSource m_ticks = nullptr;
};
