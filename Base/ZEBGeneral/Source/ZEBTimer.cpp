#include "Base/ZEBGeneral/Source/ZEBTimer.h"

#include <cstdio>
#include <vector>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ZEBText.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"

namespace {

using StateLock = zeb::thread::SingletonMutexLocking::Guard;

// Timers live until the program ends, and so does their list.
ZEBList<ZEBTimer*>& allTimers() {
    static auto* timers = new ZEBList<ZEBTimer*>();
    return *timers;
}

class Locked {
public:
    explicit Locked(ZEBMutex& m) : m_mutex(m) { m_mutex.lock(); }
    ~Locked() { m_mutex.unlock(); }

private:
    ZEBMutex& m_mutex;
};

} // namespace

ZEBTimer::ZEBTimer(const ProcessIdent& owner, bool continuous, std::int32_t timerId)
    : ZEBProcessBase(
          63, 8192, "TimerProcess", nullptr,
          zeb::exception::GlobalSafetyActuationConfigurationProvider::instance().getConfiguration()),
      m_owner(owner), m_timerId(timerId), m_continuous(continuous ? 1 : 0) {
    StateLock lock;
    allTimers().pushBack(this);
}

const ZEBList<ZEBTimer*>& ZEBTimer::timerList() {
    return allTimers();
}

void ZEBTimer::lockedIncrement(std::uint32_t& counter) {
    StateLock lock;
    ++counter;
}

std::uint32_t ZEBTimer::lockedRead(const std::uint32_t& counter) {
    StateLock lock;
    return counter;
}

void ZEBTimer::lockedWrite(std::uint8_t& flag, const std::uint8_t& value) {
    StateLock lock;
    flag = value;
}

std::uint8_t ZEBTimer::lockedRead(const std::uint8_t& flag) {
    StateLock lock;
    return flag;
}

bool ZEBTimer::isActive() const {
    return lockedRead(m_active) != 0;
}

void ZEBTimer::setActive(bool on) {
    lockedWrite(m_active, on ? 1 : 0);
}

std::uint32_t ZEBTimer::startCount() const {
    return lockedRead(m_startCount);
}

std::uint32_t ZEBTimer::stopCount() const {
    return lockedRead(m_stopCount);
}

void ZEBTimer::setTimeout(std::int32_t ms) {
    if (ms > 0) {
        m_period = ms;
    } else {
        ZEB_ASSERT_FAILED();
    }
}

void ZEBTimer::run() {
    m_timerMutex.lock();
    bool held = true;
    for (;;) {
        if (!isActive()) {
            m_timerMutex.unlock();
            held = false;
            m_startEvent.wait();
        }
        // A start that came while the thread was busy finds it here instead of waiting.
        m_startEvent.reset();
        if (held) {
            m_timerMutex.unlock();
        }
        m_timerEvent.waitTimeout(static_cast<std::uint32_t>(m_period.load()));
        m_timerMutex.lock();
        held = true;
        if (isActive()) {
            m_mail.setTimerId(m_timerId);
            sendMail(m_owner, m_mail);
            if (m_continuous == 0) {
                setActive(false);
            }
        } else {
            // Stopped while waiting: acknowledge.
            m_timerEvent.reset();
            m_stopEvent.set();
        }
    }
}

void ZEBTimer::start() {
    if (isActive()) {
        stop();
    }
    Locked guard(m_guardMutex);
    {
        // Active from here on, not only once the timer thread has woken: a stop that follows
        // at once must find the timer running and stop it.
        StateLock lock;
        ++m_startCount;
        m_active = 1;
    }
    m_startEvent.set();
}

void ZEBTimer::stop() {
    Locked guard(m_guardMutex);
    bool pending = false;
    m_timerMutex.lock();
    {
        StateLock lock;
        if (m_active != 0) {
            m_active = 0;
            pending = true;
        }
    }
    if (pending) {
        m_stopEvent.reset();
        m_timerEvent.set();
    }
    m_timerMutex.unlock();
    lockedIncrement(m_stopCount);
    if (pending) {
        m_stopEvent.wait();
        m_stopEvent.reset();
    }
}

void printAll(ZEBText& sink) {
    // The list is copied under the lock and written without it: the sink may lock on its own.
    std::vector<ZEBTimer*> timers;
    {
        StateLock lock;
        for (ZEBTimer* timer : allTimers()) {
            timers.push_back(timer);
        }
    }
    char line[200];
    for (ZEBTimer* timer : timers) {
        std::snprintf(line, sizeof line, "%ld[parent]\t%ld[ms]\t%s\t%ld[id]\t%s\t%ld[start]\t%ld[stop]",
                      static_cast<long>(timer->owner().processId()), static_cast<long>(timer->period()),
                      timer->isActive() ? "Active" : "Deactive", static_cast<long>(timer->timerId()),
                      timer->isContinuous() ? "Cont" : "Single", static_cast<long>(timer->startCount()),
                      static_cast<long>(timer->stopCount()));
        sink.writeText(line, true);
    }
}
