#pragma once

#include <cstdint>

#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBBasic/Include/ZEBMap.h"
#include "Base/ZEBGeneral/Source/ZEBStopWatch.h"

// The liveness of one unit: alive until its watchdog runs out without a new alive report.
class UnitWatchdog {
public:
    static constexpr std::int32_t kAliveTimeMs = 3500;
    static constexpr std::int32_t kInitialTimeoutMs = 5000;

    UnitWatchdog() { m_watch.start(kInitialTimeoutMs, true); }
    void reportAlive() {
        m_watch.start(m_aliveTimeMs, true);
        m_alive = true;
    }
    // Clears the flag once the watchdog has run out; it stays clear until the next report.
    bool isAlive() {
        if (m_alive && m_watch.isExpired()) {
            m_alive = false;
        }
        return m_alive;
    }
    void restart(std::int32_t timeoutMs) {
        m_watch.start(timeoutMs, true);
        m_alive = true;
    }

private:
    // Millisecond resolution is plenty for time-outs of seconds.
    ZEBStopWatch m_watch;
    bool m_alive = true;
    std::int32_t m_aliveTimeMs = kAliveTimeMs;
};

// The process-wide record of which units (modules) of the system are alive. Key: module
// number + (-1) * 65536. A unit that never reported counts as alive until 5 s after the
// collection was created.
class UnitStatusCollection {
public:
    static constexpr int kCapacity = 100;

    static UnitStatusCollection& bind();

    static std::int32_t keyOfModule(std::int32_t module) { return module + (-1) * 65536; }

    bool isAlive(std::int32_t key);
    void reportAlive(std::int32_t key);

    // Test support: every watchdog (present and future) starts over with this time-out, so
    // that silence is noticed in a test's time.
    void restartAllForTest(std::int32_t initialTimeoutMs);

private:
    UnitStatusCollection();
    UnitWatchdog& watchdogOf(std::int32_t key);

    ZEBMutex m_aliveMutex{"UnitStatusCollection.m_aliveMutex"};
    ZEBMutex m_emErrorMutex{"UnitStatusCollection.m_emErrorMutex"};
    ZEBMap<std::int32_t, UnitWatchdog*> m_watchdogs;
    UnitWatchdog m_pool[kCapacity];
    UnitWatchdog m_spare;
    int m_used = 0;
};
