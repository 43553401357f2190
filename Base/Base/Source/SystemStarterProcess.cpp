#include "Base/Base/Source/SystemStarterProcess.h"

#include <atomic>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Base/Base/Source/CanMail.h"
#include "Base/Base/Source/Configuration.h"
#include "Base/Base/Source/DataBase.h"
#include "Base/Base/Source/EventReport.h"
#include "Base/Base/Source/IoControlMails.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/NodeState.h"
#include "Base/Base/Source/StartUpWait.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/Hw/Posix/ChecksumLine.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBBasic/Source/ZEBDateTime.h"
#include "Base/ZEBBasic/Source/ZEBPlatformSpecific.h"
#include "Base/ZEBBasic/Source/time/CalendarTime.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/ICan.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/OsShell.h"
#include "Base/ZEBGeneral/Source/UnitStatusCollection.h"
#include "Base/ZEBGeneral/Source/DataBaseItemIds.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

namespace {

constexpr std::uint16_t kConfigurationCfc = 14;
constexpr std::uint16_t kStartCfc = 0;
constexpr std::uint16_t kTimeCfc = 2;
constexpr std::int32_t kEventModuleError = -99955;
constexpr std::int32_t kRigIdLowItem = DBI_RIGID_LOW_PART;
constexpr std::int32_t kRigIdHighItem = DBI_RIGID_HIGH_PART;
constexpr std::int32_t kActualDateItem = DBI_ACTUAL_DATE;
constexpr std::int32_t kActualTimeItem = DBI_ACTUAL_TIME;

std::mutex g_timingMutex;
SystemStarterProcess::Timing g_timing;

[[noreturn]] void sleepForever() {
    for (;;) {
        oshSleep(10000);
    }
}

// Only into an item the node's tables define: a node built without it has nothing to keep.
void writeOwnLong(std::int32_t item, std::int32_t value) {
    if (DataBaseTable::instance().findRow(item) != nullptr) {
        IZEBDataBase items;
        items.setLong(DataBaseIdent(item, DataBaseIdent::kOwnUnit, 0), value);
    }
}

CanIdentity broadcastOn(std::uint16_t net, std::uint16_t cfc) {
    return CanIdentity{net, cfc, true, -1};
}

void localTimeText(char* text, std::size_t size) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::snprintf(text, size, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
}

} // namespace

void SystemStarterProcess::setTiming(const Timing& timing) {
    std::lock_guard<std::mutex> lock(g_timingMutex);
    g_timing = timing;
}

SystemStarterProcess::Timing SystemStarterProcess::timing() {
    std::lock_guard<std::mutex> lock(g_timingMutex);
    return g_timing;
}

SystemStarterProcess::SystemStarterProcess(bool master)
    : Task(nullptr, zeb::exception::GlobalSafetyActuationConfigurationProvider::instance().getConfiguration(),
           &zeb::hw::OsShell::instance()),
      m_master(master) {
    oshCreateMailbox(m_mailbox, kCanMailSize, kMailboxSlots, "SystemStarterMbx");
    registerTask(static_cast<std::uint32_t>(
        osShell()->createProcess("SystemStarterProcess", &Task::taskEntry, kPriority, kStackSize, this)));
}

void SystemStarterProcess::run() {
    Outcome outcome;
    if (m_master) {
        startup::print("I'm the net master");
        outcome = masterSequence(m_mailbox);
    } else {
        startup::print("I'm a net slave");
        outcome = slaveSequence(m_mailbox);
    }
    if (outcome == Outcome::Parked) {
        sleepForever();
    }
    monitorLoop();
}

CanMailRecord SystemStarterProcess::startCommand(std::uint16_t net, std::int32_t hwUnit) {
    CanMailRecord mail;
    mail.identity = broadcastOn(net, kStartCfc);
    mail.length = 2;
    mail.data[0] = 1;
    // Unit 0 is the first boom, not "every unit": a slave starts on 0 in data[1].
    mail.data[1] = static_cast<std::uint8_t>(hwUnit == kAllUnits ? 0 : canPriority(net, hwUnit));
    return mail;
}

void SystemStarterProcess::sendStartCommand(std::uint16_t net, std::int32_t hwUnit) {
    ICan::sendMail(startCommand(net, hwUnit), false);
}

void SystemStarterProcess::startLocalModules() {
    if (ownModuleKind() != 0) {
        return;
    }
    ZEBList<std::int32_t> units;
    SystemConfiguration::instance().collectBoomUnits(ownModuleInstance(), units);
    for (std::int32_t unit : units) {
        sendStartCommand(1, unit);
        oshSleep(2);
    }
}

void SystemStarterProcess::checkAndRewriteConfigurationFile() {
    const bool valid = zeb::hw::verifyConfigChecksum(configurationFilePath().c_str());
    if (isOneValueForm()) {
        const std::string path = configurationFilePath();
        std::string backup = path;
        const std::size_t dot = backup.find_last_of('.');
        backup = (dot == std::string::npos ? backup : backup.substr(0, dot)) + ".BAK";
        if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
            if (std::FILE* out = std::fopen(backup.c_str(), "wb")) {
                char buffer[4096];
                std::size_t n;
                while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
                    std::fwrite(buffer, 1, n, out);
                }
                std::fclose(out);
            }
            std::fclose(in);
        }
        writeActualConfiguration();
        if (valid) {
            zeb::hw::writeConfigChecksum(path.c_str());
        }
    }
    if (!valid) {
        allConfigurationsDone();
    }
}

int SystemStarterProcess::aliveWait(OSH_Mailbox mailbox) {
    SystemConfiguration& system = SystemConfiguration::instance();
    const std::int32_t own = ownHwUnitNo();
    std::vector<std::int32_t> expected;
    ZEBList<std::int32_t> found;
    system.collectPresentDisplays(found);
    for (std::int32_t display : found) {
        expected.push_back(10 + display);
    }
    if (system.isCciPresent()) {
        expected.push_back(7);
    }
    system.collectPresentBooms(found);
    for (std::int32_t boom : found) {
        expected.push_back(boom);
    }
    // The bus does not give a node its own frames back, so the master's own heartbeat never
    // reaches this wait: the master is alive by being here.
    std::erase(expected, own);
    for (std::int32_t unit : expected) {
        ICan::registerReceiver(mailbox, CanIdentity{0, kConfigurationCfc, false, unit});
    }
    const Timing t = timing();
    std::uint32_t wait = t.firstAliveMs;
    while (!expected.empty()) {
        CanMailRecord mail;
        if (!oshReceiveMailTimeout(mailbox, &mail, wait)) {
            startup::print("TIMEOUT: Not all modules sends Alive message");
            break;
        }
        wait = t.laterAliveMs;
        if (mail.length >= 1 && mail.data[0] == 127) {
            startup::print("Got PreOperational Mail from %s", nodeName(mail.identity.module));
            if (std::erase(expected, mail.identity.module) > 0) {
                ICan::unregisterReceiver(CanIdentity{0, kConfigurationCfc, false, mail.identity.module});
            }
        }
    }
    int handled = 0;
    for (std::int32_t unit : expected) {
        ICan::unregisterReceiver(CanIdentity{0, kConfigurationCfc, false, unit});
        if (unit >= 0 && unit <= 3) {
            startup::print("Disable %s in SystemConfiguration", nodeName(unit));
            system.disableBoom(unit);
        } else if (unit == 7) {
            startup::print("Removes %s from SystemConfiguration", nodeName(unit));
            system.disableCci();
        } else if (unit >= 10 && unit <= 12) {
            startup::print("Removes %s from SystemConfiguration", nodeName(unit));
            system.disableDisplay(unit - 10);
        } else {
            ZEB_ASSERT_VALUE(unit);
        }
        ++handled;
    }
    if (handled > 0) {
        reportEvent(kEventModuleError, defaultReportDestination());
    }
    return handled;
}

void SystemStarterProcess::ioInitialisationWait() {
    ZEBList<std::int32_t> present;
    SystemConfiguration::instance().collectPresentBooms(present);
    std::vector<std::int32_t> booms;
    for (std::int32_t b : present) {
        booms.push_back(b);
    }
    startup::waitFor(
        "the I/O initialisation of the booms",
        [&booms] {
            for (auto it = booms.begin(); it != booms.end(); ++it) {
                const std::int32_t unit = hwUnitOf(0, *it);
                if (nodestate::hasReached(unit, 7)) {
                    startup::print("Io init done in %s", nodeName(unit));
                    booms.erase(it);
                    break;
                }
            }
            return booms.empty();
        },
        50);
}

void SystemStarterProcess::sendTime() {
    CalendarTime now{};
    platformLocalTime(platformMakeTime(nullptr), now);
    ZEBDateTime stamp;
    stamp.set(now);
    CanMailRecord mail;
    mail.identity = broadcastOn(0, kTimeCfc);
    mail.length = static_cast<std::uint16_t>(stamp.pack(mail.data, ZEBDateTime::kPackedSize, true));
    ICan::sendMail(mail, false);
    char text[40];
    localTimeText(text, sizeof text);
    startup::print("%s", text);
}

SystemStarterProcess::Outcome SystemStarterProcess::masterSequence(OSH_Mailbox mailbox) {
    SystemConfiguration& system = SystemConfiguration::instance();
    ConfigurationController& controller = ConfigurationController::instance();
    loadAllConfigurations();
    if (defaultsUsed()) {
        controller.setLoadFailed();
        startup::print("Configuration error: No configuration file");
    } else {
        checkAndRewriteConfigurationFile();
    }
    aliveWait(mailbox);
    const bool boom1 = system.isBoomPresent(0);
    if (!boom1) {
        controller.setModuleFailed();
        startup::print("Configuration error: App1 is dead");
    }
    CanMail records;
    records.net = 0;
    records.functionCode = kConfigurationCfc;
    records.broadcast = true;
    records.module = -1;
    sendAllPacked(records);
    if (defaultsUsed() || !boom1) {
        return Outcome::Parked;
    }
    setConfigurationComplete();
    startup::waitFor("the own node to prestart", [] { return isSystemPrestarted(); });
    ioInitialisationWait();
    ZEBList<std::int32_t> central;
    system.collectCentralUnits(central);
    for (std::int32_t unit : central) {
        sendStartCommand(0, unit);
        oshSleep(2);
    }
    startLocalModules();
    setSystemStarted();
    startup::print("System started");
    oshSleep(timing().timeFrameDelayMs);
    sendTime();
    return Outcome::Started;
}

SystemStarterProcess::Outcome SystemStarterProcess::slaveSequence(OSH_Mailbox mailbox) {
    ConfigurationController& controller = ConfigurationController::instance();
    SystemConfiguration& system = SystemConfiguration::instance();
    UnitStatusCollection::bind();
    ICan::registerReceiver(mailbox, broadcastOn(0, kConfigurationCfc));
    ICan::registerReceiver(mailbox, broadcastOn(0, kStartCfc));
    const Timing t = timing();
    for (;;) {
        CanMailRecord mail;
        if (!oshReceiveMailTimeout(mailbox, &mail, t.configurationMs)) {
            controller.setLoadFailed();
            startup::print("TIMEOUT: No configuration loaded");
            return Outcome::Parked;
        }
        if (mail.identity.functionCode != kConfigurationCfc) {
            continue;
        }
        receivePacked(mail.data);
        startup::print("Configuration loaded with CfgId = %d ", mail.data[0]);
        if (controller.isLoadFailed()) {
            startup::print("Configuration error: No configuration loaded");
            return Outcome::Parked;
        }
        if (allConfigurationsReady()) {
            break;
        }
    }
    bool configured = false;
    switch (ownModuleKind()) {
    case 0:
        configured = system.isBoomConfigured(ownModuleInstance());
        break;
    case 1:
        configured = system.isDisplayConfigured(ownModuleInstance());
        break;
    case 6:
        configured = system.isCciConfigured();
        break;
    default:
        break;
    }
    if (!configured) {
        startup::print("I'm not configured. I don't startup.");
        return Outcome::Parked;
    }
    if (!system.isBoomPresent(0)) {
        controller.setModuleFailed();
        startup::print("Configuration error: App1 is dead");
        return Outcome::Parked;
    }
    setConfigurationComplete();
    const std::int32_t ownPriority = canPriority(0, ownHwUnitNo());
    const std::uint32_t waitStart = oshTickCount();
    for (;;) {
        CanMailRecord mail;
        if (!oshReceiveMailTimeout(mailbox, &mail, startup::reminderInterval())) {
            startup::print("Still waiting for the system start command (%u s)",
                           static_cast<unsigned>((oshTickCount() - waitStart) / 1000));
            continue;
        }
        if (mail.identity.functionCode == kStartCfc && mail.data[0] == 1 &&
            (mail.data[1] == 0 || mail.data[1] == ownPriority)) {
            break;
        }
    }
    startup::print("System start command received");
    startLocalModules();
    setSystemStarted();
    startup::print("System started");
    if (ownModuleKind() == 0) {
        const SerialNoConf& serial = SerialNoConf::instance();
        writeOwnLong(kRigIdHighItem, serial.serialNumberHigh());
        writeOwnLong(kRigIdLowItem, serial.serialNumberLow());
    }
    return Outcome::Started;
}

bool SystemStarterProcess::checkMemory(std::uint64_t available, std::uint64_t total, bool low) {
    // available < total x 0.1, in whole numbers.
    const bool below = available * 10 < total;
    if (!low && below) {
        ZEB_ASSERT_FORMAT("Memory limit exceeded");
        ZEB_ASSERT_VALUE(available);
        ZEB_ASSERT_VALUE(total);
        return true;
    }
    if (low && !below) {
        ZEB_ASSERT_FORMAT("Memory is below limit");
        return false;
    }
    return low;
}

namespace {
struct ResourceLimits {
    double enterBelow;
    double leaveAt;
    int total;
    const char* exceeded;
    const char* recovered;
};
constexpr ResourceLimits kResourceLimits[] = {
    {31.5, 38.5, 350, "Free handles limit exceeded", "Free handles is below limit"},
    {31.5, 38.5, 350, "Free objects limit exceeded", "Free objects is below limit"},
    {2.88, 3.52, 32, "Free types limit exceeded", "Free types is below limit"},
};
} // namespace

bool SystemStarterProcess::checkResource(Resource resource, int free, bool low) {
    const ResourceLimits& limits = kResourceLimits[static_cast<int>(resource)];
    if (!low && free < limits.enterBelow) {
        ZEB_ASSERT_FORMAT("%s", limits.exceeded);
        ZEB_ASSERT_VALUE(free);
        ZEB_ASSERT_VALUE(limits.total);
        return true;
    }
    if (low && free >= limits.leaveAt) {
        ZEB_ASSERT_FORMAT("%s", limits.recovered);
        return false;
    }
    return low;
}

std::int32_t SystemStarterProcess::actualDateValue(const CalendarTime& time) {
    return time.year * 10000 + time.month * 100 + time.day;
}

std::int32_t SystemStarterProcess::actualTimeValue(const CalendarTime& time) {
    return time.hour * 100 + time.minute;
}

void SystemStarterProcess::monitorLoop() {
    ZEBList<std::int32_t> booms;
    SystemConfiguration::instance().collectPresentBooms(booms);
    std::map<std::int32_t, bool> connected;
    for (std::int32_t boom : booms) {
        connected[hwUnitOf(0, boom)] = true;
    }
    ICan::registerReceiver(m_mailbox, broadcastOn(0, kTimeCfc));
    int cycles = 0;
    for (;;) {
        CanMailRecord mail;
        if (oshReceiveMailTimeout(m_mailbox, &mail, 1000)) {
            if (mail.identity.functionCode == kTimeCfc) {
                char text[40];
                localTimeText(text, sizeof text);
                startup::print("%s", text);
            }
            continue;
        }
        MailServer* server = MailServer::instance();
        const ProcessIdent ioProcess(-11); // the mailbox is under the own node number
        if (server != nullptr && server->isRegistered(ioProcess)) {
            const bool alive = SystemConfiguration::instance().allConfiguredUnitsAlive();
            if (alive != m_lastAlive) {
                m_lastAlive = alive;
                IoFsmControlMail control;
                control.setAliveFlagCommand(alive);
                ZEBMail mail;
                control.toMail(mail);
                mail.setReceiver(ioProcess.processId(), ioProcess.instance(), ioProcess.hardwareUnit());
                server->trySendMail(ioProcess, mail);
            }
        }
        for (auto& [unit, state] : connected) {
            const bool alive = SystemConfiguration::instance().isHwUnitAlive(unit);
            if (alive != state) {
                state = alive;
                if (DataBase* dataBase = DataBase::instance()) {
                    if (alive) {
                        dataBase->moduleConnected(unit);
                    } else {
                        dataBase->moduleDisconnected(unit);
                    }
                }
                startup::print("SystemStarterProcess: %s %s", alive ? "Connect" : "Disconnect",
                               nodeName(unit));
            }
        }
        if (++cycles == 10) {
            cycles = 0;
            if (ownModuleKind() == 0) {
                CalendarTime now{};
                platformLocalTime(platformMakeTime(nullptr), now);
                writeOwnLong(kActualDateItem, actualDateValue(now));
                writeOwnLong(kActualTimeItem, actualTimeValue(now));
            }
        }
        OSH_MemoryStatus memory{};
        oshMemoryStatus(memory);
        m_memoryLow = checkMemory(memory.availablePhysical, memory.totalPhysical, m_memoryLow);
        int handles = 0;
        int objects = 0;
        int types = 0;
        oshStackLimits(handles, objects, types);
        m_resourceLow[0] = checkResource(Resource::Handles, handles, m_resourceLow[0]);
        m_resourceLow[1] = checkResource(Resource::Objects, objects, m_resourceLow[1]);
        m_resourceLow[2] = checkResource(Resource::Types, types, m_resourceLow[2]);
    }
}
