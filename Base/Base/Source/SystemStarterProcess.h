#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/CanIdentity.h"
#include "Base/Hw/Posix/Mailbox.h"
#include "Base/ZEBBasic/Source/time/CalendarTime.h"
#include "Base/ZEBGeneral/Source/Task.h"

// The node's part in the common system start: the net master (hardware unit 10) loads the
// configuration, finds the silent nodes, sends the records and starts every module; a slave
// takes the records, checks itself and waits for its start command. Afterwards the task
// watches the booms' connections and the node's resources.
class SystemStarterProcess : public Task {
public:
    static constexpr int kPriority = 32;
    static constexpr int kStackSize = 16384;
    static constexpr int kMailboxSlots = 100;

    // How a sequence ended: the system started, or the starter must stop here for good.
    enum class Outcome { Started, Parked };

    // Waits of the sequences (tests shorten them).
    struct Timing {
        std::uint32_t firstAliveMs = 15000;
        std::uint32_t laterAliveMs = 8000;
        std::uint32_t configurationMs = 30000;
        std::uint32_t timeFrameDelayMs = 2000;
    };
    static void setTiming(const Timing& timing);
    static Timing timing();

    explicit SystemStarterProcess(bool master);
    void run() override;

    // The sequences on a given mailbox (the task's own in the program; tests give theirs).
    static Outcome masterSequence(OSH_Mailbox mailbox);
    static Outcome slaveSequence(OSH_Mailbox mailbox);
    // The master's wait for the node-state frames of the configured nodes; the silent ones
    // are disabled or removed. Returns how many were.
    static int aliveWait(OSH_Mailbox mailbox);
    static constexpr std::int32_t kAllUnits = -1;
    // The start command on a net for one unit, or for every unit (kAllUnits).
    static CanMailRecord startCommand(std::uint16_t net, std::int32_t hwUnit);
    static void sendStartCommand(std::uint16_t net, std::int32_t hwUnit);
    static void startLocalModules();
    // The monitor's memory check: enters the low state below 10 % available (reported with
    // the two amounts), leaves it at 10 % or more. Answers the new state.
    static bool checkMemory(std::uint64_t available, std::uint64_t total, bool low);
    // The monitor's checks of the OS shell's free handles, objects and types: each enters its
    // low state below its lower threshold (reported with the free count and the total) and
    // leaves it at its upper one. Answers the new state.
    enum class Resource { Handles, Objects, Types };
    static bool checkResource(Resource resource, int free, bool low);
    // DBI_ACTUAL_DATE (year x 10000 + month x 100 + day) and DBI_ACTUAL_TIME (hour x 100 +
    // minute) of a local time.
    static std::int32_t actualDateValue(const CalendarTime& time);
    static std::int32_t actualTimeValue(const CalendarTime& time);

private:
    static void checkAndRewriteConfigurationFile();
    static void ioInitialisationWait();
    static void sendTime();
    void monitorLoop();
    bool m_master;
    bool m_lastAlive = true;
    bool m_memoryLow = false;
    bool m_resourceLow[3] = {false, false, false};
};
