#include "Base/ZEBGeneral/Source/thread/TimerScheduler.h"

#include <atomic>

#include "Base/Hw/Posix/Tick.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/OsShell.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBTimerMail.h"

namespace zeb::thread {

TimerScheduler::TimerScheduler(zeb::hw::IOsShell& osShell, TickSource tickSource)
    : m_osShell(osShell), m_tickSource(std::move(tickSource)) {
    m_osShell.createMailbox(m_mailbox, static_cast<int>(sizeof(TimerSchedulerInfo)), kMailboxSlots,
                            "TimeSchedulerMBox");
}

std::uint32_t TimerScheduler::tick() {
    return m_tickSource ? m_tickSource() : m_osShell.tickCount();
}

void TimerScheduler::schedule(const ProcessIdent* pReceiver, std::int32_t timeMs, std::uint8_t once,
                              std::int32_t id) {
    if (timeMs < 0) {
        // A negative period would be re-armed in the past on every pass and flood the
        // scheduler with mails.
        ZEB_ASSERT_VALUE(timeMs);
        return;
    }
    TimerSchedulerInfo request;
    request.node = pReceiver->hardwareUnit();
    request.instance = pReceiver->instance();
    request.processId = pReceiver->processId();
    request.id = id;
    request.period = timeMs;
    request.once = once;
    request.cancel = 0;
    m_osShell.send(m_mailbox, &request);
}

void TimerScheduler::cancelTimer(const ProcessIdent* pReceiver, std::int32_t id) {
    TimerSchedulerInfo request;
    request.node = pReceiver->hardwareUnit();
    request.instance = pReceiver->instance();
    request.processId = pReceiver->processId();
    request.id = id;
    request.period = 0;
    request.once = 0;
    request.cancel = 1;
    m_osShell.send(m_mailbox, &request);
}

void TimerScheduler::step() {
    TimerSchedulerInfo request;
    m_now = tick();
    if (!m_pending.empty()) {
        const std::uint32_t due = m_pending.front().due;
        const std::uint32_t wait = zeb::hw::tickBefore(m_now, due) ? due - m_now : 0;
        if (!m_osShell.receiveTimeout(m_mailbox, &request, wait)) {
            fire();
            return;
        }
    } else {
        m_osShell.receive(m_mailbox, &request);
    }
    if (request.cancel != 0) {
        remove(request);
    } else {
        add(request);
    }
}

void TimerScheduler::add(TimerSchedulerInfo request) {
    if (request.period < 0) {
        ZEB_ASSERT_VALUE(request.period);
        return;
    }
    if (request.period == 0) {
        request.period = 1;
    }
    m_now = tick();
    request.due = m_now + static_cast<std::uint32_t>(request.period);
    for (const TimerSchedulerInfo& entry : m_pending) {
        if (entry.sameTimer(request)) {
            return;
        }
    }
    insert(request);
}

void TimerScheduler::insert(const TimerSchedulerInfo& entry) {
    auto position = m_pending.begin();
    // Behind every entry that is not due later, so equal due times keep their order.
    while (position != m_pending.end() && !zeb::hw::tickBefore(entry.due, position->due)) {
        ++position;
    }
    if (m_freeNodes.empty()) {
        m_pending.insert(position, entry);
    } else {
        m_freeNodes.front() = entry;
        m_pending.splice(position, m_freeNodes, m_freeNodes.begin());
    }
}

void TimerScheduler::unlinkFirst() {
    m_freeNodes.splice(m_freeNodes.begin(), m_pending, m_pending.begin());
}

void TimerScheduler::remove(const TimerSchedulerInfo& request) {
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->sameTimer(request)) {
            m_freeNodes.splice(m_freeNodes.begin(), m_pending, it);
            return;
        }
    }
}

void TimerScheduler::fire() {
    const std::size_t count = m_pending.size();
    TimerSchedulerInfo remembered;
    bool haveRemembered = false;
    for (std::size_t round = 0; round < count; ++round) {
        m_now = tick();
        if (m_pending.empty()) {
            break;
        }
        TimerSchedulerInfo entry = m_pending.front();
        if (zeb::hw::tickBefore(m_now, entry.due)) {
            break;
        }
        // Ends the pass before a periodic timer re-armed in it could be handled twice.
        if (!haveRemembered) {
            remembered = entry;
            haveRemembered = true;
        } else if (entry.sameTimer(remembered)) {
            break;
        } else if (entry.period <= remembered.period) {
            remembered = entry;
        }
        unlinkFirst();
        if (entry.once == 0) {
            // Missed periods are skipped, not caught up.
            std::uint32_t due = entry.due + static_cast<std::uint32_t>(entry.period);
            if (zeb::hw::tickBefore(due, m_now)) {
                due = m_now + static_cast<std::uint32_t>(entry.period);
            }
            entry.due = due;
            insert(entry);
        }
        ZEBMail mail;
        ZEBTimerMail timerMail(entry.id);
        // Waits up to 10000 ms for room; a failure is reported by the mail server.
        MailServer::instance()->sendMail(entry.receiver(), timerMail.toMail(mail));
    }
}

std::vector<TimerSchedulerInfo> TimerScheduler::pendingEntries() const {
    return std::vector<TimerSchedulerInfo>(m_pending.begin(), m_pending.end());
}

TimerSchedulerTask::TimerSchedulerTask(TimerScheduler& scheduler, zeb::hw::IOsShell& osShell)
    : Task(nullptr, zeb::exception::GlobalSafetyActuationConfigurationProvider::instance().getConfiguration(),
           &osShell),
      m_scheduler(scheduler) {
    const int index =
        osShell.createProcess("TimerSchedulerTask", &Task::taskEntry, kPriority, kStackSize, this);
    registerTask(static_cast<std::uint32_t>(index));
}

void TimerSchedulerTask::run() {
    for (;;) {
        m_scheduler.step();
    }
}

namespace {
struct SchedulerHolder {
    TimerScheduler* scheduler;
    TimerSchedulerTask* task;
};
std::atomic<SchedulerHolder*> s_holder{nullptr};
} // namespace

ITimerScheduler& SingletonTimerScheduler::instance() {
    SchedulerHolder& holder = createOnce(s_holder, [] {
        zeb::hw::IOsShell& shell = zeb::hw::OsShell::instance();
        auto* scheduler = new TimerScheduler(shell);
        return new SchedulerHolder{scheduler, new TimerSchedulerTask(*scheduler, shell)};
    });
    return *holder.scheduler;
}

} // namespace zeb::thread
