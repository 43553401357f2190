#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <vector>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/Task.h"

namespace zeb::hw {
class IOsShell;
}

namespace zeb::thread {

// One request in the scheduler's mailbox and one entry of its pending list.
struct TimerSchedulerInfo {
    std::int32_t node = 0;
    std::int32_t instance = 0;
    std::int32_t processId = -2;
    // Chosen by the client; a timer is known by receiver and id together.
    std::int32_t id = 0;
    // Delay of a one-shot timer, period of a periodic one; 0 in a cancel request.
    std::int32_t period = 0;
    // Tick count at which it is due; filled in by the scheduler.
    std::uint32_t due = 0;
    std::uint8_t once = 0;
    std::uint8_t cancel = 0;

    ProcessIdent receiver() const { return ProcessIdent(processId, instance, node); }
    bool sameTimer(const TimerSchedulerInfo& other) const {
        return node == other.node && instance == other.instance && processId == other.processId &&
               id == other.id;
    }
};

class ITimerScheduler {
public:
    // A negative time is refused with an assertion and nothing is scheduled.
    virtual void schedule(const ProcessIdent* pReceiver, std::int32_t timeMs, std::uint8_t once,
                          std::int32_t id) = 0;
    virtual void cancelTimer(const ProcessIdent* pReceiver, std::int32_t id) = 0;
    virtual ~ITimerScheduler() = default;
};

// Waits for all timers of the process on one thread. Clients put fixed-size requests into
// its mailbox (waiting while it is full); the scheduler keeps the pending timers sorted by
// due time and mails a ZEBTimerMail to the receiver of each one that is due. Due times are
// 32-bit ticks and are always compared as the signed distance between them, so the order
// survives the wrap of the tick counter (timers up to 2^31 ms ahead).
class TimerScheduler : public ITimerScheduler {
public:
    static constexpr int kMailboxSlots = 200;

    using TickSource = std::function<std::uint32_t()>;

    // The tick source defaults to the shell's tick count.
    explicit TimerScheduler(zeb::hw::IOsShell& osShell, TickSource tickSource = TickSource());
    ~TimerScheduler() override = default;
    TimerScheduler(const TimerScheduler&) = delete;
    TimerScheduler& operator=(const TimerScheduler&) = delete;

    void schedule(const ProcessIdent* pReceiver, std::int32_t timeMs, std::uint8_t once,
                  std::int32_t id) override;
    void cancelTimer(const ProcessIdent* pReceiver, std::int32_t id) override;

    // One turn of the scheduler's thread: take a request, or fire what is due when the wait
    // for the earliest timer ends without one.
    void step();

    // For tests and diagnostics, from the scheduler's own thread only.
    std::vector<TimerSchedulerInfo> pendingEntries() const;

private:
    std::uint32_t tick();
    void add(TimerSchedulerInfo request);
    void remove(const TimerSchedulerInfo& request);
    void fire();
    void insert(const TimerSchedulerInfo& entry);
    void unlinkFirst();

    std::uint32_t m_now = 0;
    // Kept in due order; unlinked nodes wait on the free chain for reuse.
    std::list<TimerSchedulerInfo> m_pending;
    std::list<TimerSchedulerInfo> m_freeNodes;
    zeb::hw::IOsShell& m_osShell;
    OSH_Mailbox m_mailbox;
    TickSource m_tickSource;
};

// The thread of the process-wide scheduler: calls step for ever.
class TimerSchedulerTask : public Task {
public:
    static constexpr int kPriority = 63;
    static constexpr int kStackSize = 16384;

    TimerSchedulerTask(TimerScheduler& scheduler, zeb::hw::IOsShell& osShell);
    void run() override;

private:
    TimerScheduler& m_scheduler;
};

// The process-wide scheduler and its task, created on first use under the singleton lock
// (node start-up step 3) and kept until the program ends.
class SingletonTimerScheduler {
public:
    static ITimerScheduler& instance();
};

} // namespace zeb::thread
