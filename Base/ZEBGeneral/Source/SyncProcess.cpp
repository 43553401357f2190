#include "Base/ZEBGeneral/Source/SyncProcess.h"

#include <atomic>

#include "Base/Hw/Posix/ShellEvent.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace {

struct SyncGroup {
    std::atomic<ShellEvent*> sync{nullptr};
    std::atomic<ShellEvent*> postRun{nullptr};
    std::atomic<ProcessIdent*> master{nullptr};
    std::atomic<bool> initialised{false};
    std::atomic<bool> started{false};
    std::atomic<std::int32_t> cycleTime{0};
    bool reporting = true;
};

SyncGroup g_groups[SyncProcess::kGroups];

SyncGroup* groupOf(std::int32_t group) {
    if (group < 0 || group >= SyncProcess::kGroups) {
        ZEB_ASSERT_VALUE(group);
        return nullptr;
    }
    return &g_groups[group];
}

} // namespace

void registerSyncMaster(const ProcessIdent& master, std::int32_t group) {
    SyncGroup* g = groupOf(group);
    if (g == nullptr) {
        return;
    }
    if (g->initialised.load()) {
        ZEB_ASSERT_FAILED();
        return;
    }
    g->master = new ProcessIdent(master);
    g->sync = new ShellEvent("SyncProcess.m_pSyncEvent");
    g->postRun = new ShellEvent("SyncProcess.m_pPostRunSyncEvent");
    g->initialised = true;
}

void startSync(std::int32_t group) {
    if (SyncGroup* g = groupOf(group)) {
        g->started = true;
    }
}

void pulseSync(std::int32_t group) {
    SyncGroup* g = groupOf(group);
    if (g != nullptr && g->sync.load() != nullptr) {
        g->sync.load()->pulse();
    }
}

void pulsePostRun(std::int32_t group) {
    SyncGroup* g = groupOf(group);
    if (g != nullptr && g->postRun.load() != nullptr) {
        g->postRun.load()->pulse();
    }
}

void setCycleTime(std::int32_t ms, std::int32_t group) {
    if (SyncGroup* g = groupOf(group)) {
        g->cycleTime = ms;
    }
}

std::int32_t cycleTime(std::int32_t group) {
    SyncGroup* g = groupOf(group);
    return g != nullptr ? g->cycleTime.load() : 0;
}

bool isSyncInitialised(std::int32_t group) {
    SyncGroup* g = groupOf(group);
    return g != nullptr && g->initialised.load();
}

SyncProcess::SyncProcess(std::int32_t processId, std::int32_t instance, std::int32_t priority,
                         std::int32_t stackSize, std::int32_t mailboxLength, const char* name,
                         std::int32_t group)
    : ZEBProcess(processId, instance, priority, stackSize, mailboxLength, name, nullptr), m_group(group),
      m_statisticsMutex(name != nullptr ? name : "SyncProcess") {}

SyncProcess::SyncProcess(std::int32_t processId, std::int32_t priority, std::int32_t stackSize,
                         std::int32_t mailboxLength, const char* name, std::int32_t group)
    : ZEBProcess(processId, priority, stackSize, mailboxLength, name, nullptr), m_group(group),
      m_statisticsMutex(name != nullptr ? name : "SyncProcess") {}

void SyncProcess::record(std::uint32_t t, std::uint32_t& last, std::uint32_t& maximum, double& average,
                         bool warmedUp) {
    m_statisticsMutex.lock();
    last = t;
    if (warmedUp && t > maximum) {
        maximum = t;
    }
    average = (1.0 - m_smoothing) * average + m_smoothing * static_cast<double>(t);
    m_statisticsMutex.unlock();
}

void SyncProcess::run() {
    SyncGroup* g = groupOf(m_group);
    if (g == nullptr) {
        return;
    }
    while (!g->initialised.load()) {
        oshSleep(kWaitMasterMs);
    }
    ShellEvent* sync = g->sync.load();
    ShellEvent* postRun = g->postRun.load();
    const ProcessIdent master = *g->master.load();
    SyncRegisterMail registerMail;
    sendMail(master, registerMail);
    initEntry();
    while (!g->started.load()) {
        oshSleep(kInitPollMs);
        initExecute();
    }
    runEntry();
    const bool reporting = g->reporting;
    ZEBStopWatch warmUp;
    bool warmedUp = false;
    if (reporting) {
        warmUp.start(kWarmUpMs, true);
    }
    // The cycle's execution time; millisecond resolution is what the statistics keep.
    ZEBStopWatch watch;
    for (;;) {
        if (reporting && !warmedUp) {
            warmedUp = warmUp.isExpired();
        }
        sync->wait();
        if (reporting) {
            watch.start(true);
        }
        runExecute();
        if (reporting) {
            record(static_cast<std::uint32_t>(watch.elapsedMs()), m_lastRunTime, m_maxRunTime,
                   m_averageRunTime, warmedUp);
            SyncReadyMail ready;
            sendMail(master, ready);
        }
        postRun->wait();
        if (reporting) {
            watch.start(true);
        }
        postRunExecute();
        if (reporting) {
            record(static_cast<std::uint32_t>(watch.elapsedMs()), m_lastPostRunTime, m_maxPostRunTime,
                   m_averagePostRunTime, warmedUp);
            PostRunReadyMail ready;
            sendMail(master, ready);
        }
        setCycleFlag(false);
    }
}

std::int64_t SyncProcess::averageRunTime() {
    m_statisticsMutex.lock();
    const auto v = static_cast<std::int64_t>(m_averageRunTime);
    m_statisticsMutex.unlock();
    return v;
}

std::int64_t SyncProcess::averagePostRunTime() {
    m_statisticsMutex.lock();
    const auto v = static_cast<std::int64_t>(m_averagePostRunTime);
    m_statisticsMutex.unlock();
    return v;
}

std::uint32_t SyncProcess::maxRunTime() {
    m_statisticsMutex.lock();
    const std::uint32_t v = m_maxRunTime;
    m_statisticsMutex.unlock();
    return v;
}

std::uint32_t SyncProcess::maxPostRunTime() {
    m_statisticsMutex.lock();
    const std::uint32_t v = m_maxPostRunTime;
    m_statisticsMutex.unlock();
    return v;
}

std::uint32_t SyncProcess::lastRunTime() {
    m_statisticsMutex.lock();
    const std::uint32_t v = m_lastRunTime;
    m_statisticsMutex.unlock();
    return v;
}

std::uint32_t SyncProcess::lastPostRunTime() {
    m_statisticsMutex.lock();
    const std::uint32_t v = m_lastPostRunTime;
    m_statisticsMutex.unlock();
    return v;
}

void SyncProcess::resetStatistics() {
    // Taken under the mutex here: the member's thread writes these concurrently.
    m_statisticsMutex.lock();
    m_maxRunTime = m_maxPostRunTime = 0;
    m_lastRunTime = m_lastPostRunTime = 0;
    m_averageRunTime = m_averagePostRunTime = 0;
    m_statisticsMutex.unlock();
}
