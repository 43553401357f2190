#pragma once

#include <cstdint>

#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"
#include "Base/ZEBGeneral/Source/ZEBStopWatch.h"

// Mails of the sync protocol between the members of a sync group and its master; they carry
// no fields.
class SyncReadyMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -5;
    SyncReadyMail() : Message(kMessageId) {}
    void pack(ZEBMail&) override {}
    void unpack(ZEBMail&) override {}
};
class SyncRegisterMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -6;
    SyncRegisterMail() : Message(kMessageId) {}
    void pack(ZEBMail&) override {}
    void unpack(ZEBMail&) override {}
};
class PostRunReadyMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -7;
    PostRunReadyMail() : Message(kMessageId) {}
    void pack(ZEBMail&) override {}
    void unpack(ZEBMail&) override {}
};

// A control process that runs in step with its sync group: one runExecute per sync pulse
// and one postRunExecute per post-run pulse of the group's master, with execution-time
// statistics. The maxima ignore the first 2000 ms of running (start-up cycles are slow).
class SyncProcess : public ZEBProcess {
public:
    static constexpr int kGroups = 2;
    static constexpr double kSmoothing = 0.1;
    static constexpr std::int32_t kWarmUpMs = 2000;
    static constexpr std::uint32_t kWaitMasterMs = 500;
    static constexpr std::uint32_t kInitPollMs = 100;

    SyncProcess(std::int32_t processId, std::int32_t instance, std::int32_t priority, std::int32_t stackSize,
                std::int32_t mailboxLength, const char* name, std::int32_t group);
    SyncProcess(std::int32_t processId, std::int32_t priority, std::int32_t stackSize,
                std::int32_t mailboxLength, const char* name, std::int32_t group);

    void run() override;
    virtual void initEntry() {}
    virtual void initExecute() {}
    virtual void runEntry() {}
    virtual void runExecute() = 0;
    virtual void postRunExecute() {}

    std::int64_t averageRunTime();
    std::int64_t averagePostRunTime();
    std::uint32_t maxRunTime();
    std::uint32_t maxPostRunTime();
    std::uint32_t lastRunTime();
    std::uint32_t lastPostRunTime();
    void resetStatistics();
    std::int32_t group() const { return m_group; }

private:
    void record(std::uint32_t t, std::uint32_t& last, std::uint32_t& maximum, double& average, bool warmedUp);

    ZEBStopWatch m_watch;
    double m_smoothing = kSmoothing;
    std::int32_t m_group;
    std::uint32_t m_maxRunTime = 0;
    std::uint32_t m_maxPostRunTime = 0;
    ZEBMutex m_statisticsMutex;
    std::uint32_t m_lastPostRunTime = 0;
    double m_averagePostRunTime = 0;
    std::uint32_t m_lastRunTime = 0;
    double m_averageRunTime = 0;
};

// Master side of the two sync groups (0 and 1).
void registerSyncMaster(const ProcessIdent& master, std::int32_t group);
void startSync(std::int32_t group);
void pulseSync(std::int32_t group);
void pulsePostRun(std::int32_t group);
void setCycleTime(std::int32_t ms, std::int32_t group);
std::int32_t cycleTime(std::int32_t group);
bool isSyncInitialised(std::int32_t group);
