#pragma once

#include <atomic>
#include <cstdint>

#include "Base/Hw/Posix/ShellEvent.h"
#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"
#include "Base/ZEBGeneral/Source/ZEBTimerMail.h"
#include "Base/ZEBGeneral/Source/thread/SingletonMutexLocking.h"

class ZEBText;

// A process of its own that mails its owner a ZEBTimerMail when the period has elapsed,
// once or repeatedly. start and stop may be called from any thread; stop returns only
// after the timer thread has acknowledged, so no mail of a stopped period follows it.
class ZEBTimer : public ZEBProcessBase {
public:
    static constexpr std::int32_t kDefaultPeriodMs = 10000;

    ZEBTimer(const ProcessIdent& owner, bool continuous, std::int32_t timerId);

    void run() override;

    // ms > 0; takes effect from the next wait. Other values are refused with an assert and
    // leave the period as it was.
    void setTimeout(std::int32_t ms);
    // The same as setTimeout.
    void setPeriod(std::int32_t ms) { setTimeout(ms); }
    void start();
    void stop();

    std::int32_t period() const { return m_period; }
    bool isActive() const;
    std::uint32_t startCount() const;
    std::uint32_t stopCount() const;
    std::int32_t timerId() const { return m_timerId; }
    bool isContinuous() const { return m_continuous != 0; }
    const ProcessIdent& owner() const { return m_owner; }

    // Every timer constructed so far, in construction order; timers are never removed.
    // Iterate holding a zeb::thread::SingletonMutexLocking::Guard.
    static const ZEBList<ZEBTimer*>& timerList();

    // The counters and the running flag of every timer are touched only through these,
    // each under the singleton lock.
    static void lockedIncrement(std::uint32_t& counter);
    static std::uint32_t lockedRead(const std::uint32_t& counter);
    static void lockedWrite(std::uint8_t& flag, const std::uint8_t& value);
    static std::uint8_t lockedRead(const std::uint8_t& flag);

private:
    void setActive(bool on);

    ZEBMutex m_timerMutex{"ZEBTimer"};
    ZEBMutex m_guardMutex;
    std::uint32_t m_startCount = 0;
    std::uint32_t m_stopCount = 0;
    ShellEvent m_timerEvent{"ZEBTimer.m_timer"};
    ProcessIdent m_owner;
    ShellEvent m_startEvent{"ZEBTimer.m_startEvent"};
    // Set from any thread, read by the timer thread at the start of each wait.
    std::atomic<std::int32_t> m_period{kDefaultPeriodMs};
    std::uint8_t m_active = 0;
    ShellEvent m_stopEvent{"ZEBTimer.m_stopEvent"};
    std::int32_t m_timerId;
    std::uint8_t m_continuous;
    ZEBTimerMail m_mail;
};

// One line per timer, in construction order:
// "%ld[parent]\t%ld[ms]\t%s\t%ld[id]\t%s\t%ld[start]\t%ld[stop]".
void printAll(ZEBText& sink);
