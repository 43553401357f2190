#include "Base/ZEBGeneral/Source/ZEBStopWatch.h"

#include "Base/Hw/Posix/Tick.h"
#include "Base/ZEBGeneral/Source/OsShell.h"

std::uint32_t ZEBStopWatch::now() const {
    return m_ticks != nullptr ? m_ticks() : zeb::hw::OsShell::instance().tickCount();
}

std::int32_t ZEBStopWatch::sinceBegin() const {
    return static_cast<std::int32_t>(zeb::hw::tickElapsed(now(), m_begin));
}

bool ZEBStopWatch::setElapsed(std::int32_t ms) {
    if (m_running != 0) {
        return false;
    }
    m_accumulated = ms;
    return true;
}

bool ZEBStopWatch::isExpired() {
    return elapsedMs() > m_timeout;
}

void ZEBStopWatch::start(bool reset) {
    if (reset) {
        this->reset();
    }
    if (m_running != 0) {
        return;
    }
    m_begin = now();
    m_running = 1;
    m_lapMark = 0;
    m_timeout = 0;
}

void ZEBStopWatch::start(std::int32_t timeoutMs, bool reset) {
    if (reset) {
        this->reset();
    }
    if (m_running != 0) {
        return;
    }
    m_begin = now();
    m_running = 1;
    m_lapMark = 0;
    m_timeout = timeoutMs;
}

std::int32_t ZEBStopWatch::elapsedMs() {
    return m_running != 0 ? m_accumulated + sinceBegin() : m_accumulated;
}

std::int32_t ZEBStopWatch::lapMs() {
    if (m_running == 0) {
        return 0;
    }
    std::int32_t e = elapsedMs();
    std::int32_t lap = e - m_lapMark;
    m_lapMark = e;
    return lap;
}

std::int32_t ZEBStopWatch::stop() {
    if (m_running != 0) {
        m_accumulated += sinceBegin();
        m_running = 0;
    }
    return m_accumulated;
}

void ZEBStopWatch::reset() {
    m_accumulated = 0;
    m_running = 0;
}
