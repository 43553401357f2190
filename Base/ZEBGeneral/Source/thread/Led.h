#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/Task.h"

namespace zeb::thread {

// What the LED pattern needs of its surroundings: its command mailbox, sleeping and the LED
// driver.
class ILedIo {
public:
    virtual ~ILedIo() = default;
    // True with the command when one came within the time.
    virtual bool waitCommand(std::int32_t timeoutMs, std::int32_t& command) = 0;
    virtual void sleep(std::int32_t ms) = 0;
    virtual void setLed(int led, bool on) = 0;
    virtual void toggleLed(int led) = 0;
};

// The blinking of the node's three status LEDs. LED 2 is the heartbeat: off for one period,
// then on for one period (or flickering in it). Commands: 0 start-up pattern, 1 normal
// operation, 2 and 3 an indication on LED 1 or LED 0 for 85 quick heartbeats (only in normal
// operation), 4 and 5 normal operation with a heartbeat of 167 or 50 ms; others are ignored.
class LedPattern {
public:
    static constexpr int kIndicationCycles = 85;

    explicit LedPattern(bool quick);

    // Never returns unless the io throws.
    void run(ILedIo& io);
    void apply(std::int32_t command, ILedIo& io);

    std::int32_t period() const { return m_period; }
    std::int32_t flashInterval() const { return m_flashInterval; }
    std::int32_t flashCount() const { return m_flashCount; }
    bool enabled() const { return m_enabled; }

private:
    void normal(std::int32_t period, ILedIo& io);

    std::int32_t m_period;
    std::int32_t m_flashInterval;
    std::int32_t m_flashCount;
    std::int32_t m_countdownLed1 = 0;
    std::int32_t m_countdownLed0 = 0;
    bool m_enabled = false;
};

// The status LED process "LedProcess": the pattern driven by 4-byte commands from its
// mailbox "LedMbx" (100 mails).
class Led : public Task {
public:
    static constexpr int kPriority = 61;
    static constexpr int kStackSize = 16384;
    static constexpr int kMailboxSlots = 100;

    explicit Led(bool quick);

    void run() override;
    // From any thread; blocks while the mailbox is full.
    void command(std::int32_t command);

private:
    LedPattern m_pattern;
};

} // namespace zeb::thread
