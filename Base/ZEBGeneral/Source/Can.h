#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "Base/Hw/Posix/DDCanDevice.h"
#include "Base/Hw/Posix/Mailbox.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Include/ZEBMap.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/CANLogStore.h"
#include "Base/ZEBGeneral/Source/CanIdentity.h"
#include "Base/ZEBGeneral/Source/Task.h"
#include "Base/ZEBGeneral/Source/ZEBDiskFile.h"
#include "Base/ZEBGeneral/Source/ZEBStopWatch.h"

class CanStatus;

// The driver of one CAN net of the node: owns the net's device, delivers every received
// frame to the mailbox registered for its identifier, sends frames for the rest of the
// system and can log the net's traffic.
class Can : public Task {
public:
    static constexpr int kStandardIdentifiers = 2048;
    static constexpr int kPriorityBase = 57;
    static constexpr int kStackSize = 8192;
    static constexpr std::int32_t kNoReceiver = -1;
    static constexpr std::int32_t kBroadcastReceiver = -2;
    static constexpr std::int32_t kReceiveLogStatus = 9;

    Can(std::uint16_t netNumber, const char* netName, const char* consoleTitle,
        const std::uint32_t* configuration, bool extended, int extendedCapacity);

    void run() override;

    void registerReceiver(OSH_Mailbox mailbox, const CanIdentity& identity);
    void unregisterReceiver(const CanIdentity& identity);
    void registerForAllModules(OSH_Mailbox mailbox, std::uint16_t functionCode);
    // Extended nets: the mailbox that gets the raw frames of one identifier.
    void registerExtendedReceiver(OSH_Mailbox mailbox, std::uint32_t identifier);
    void setIdentifierMask(bool on) { m_identifierMask = on; }
    void send(const CanMailRecord& mail, bool loopBack);

    void setSendFilter(std::uint32_t value, std::uint32_t mask);
    void clearSendFilter();
    void setIdRange(int band, int first, int last);
    void setLogging(bool on);
    void addLogFilter(std::uint32_t identifier);
    void clearLogFilter();
    void setBusLoadCounting(bool on);
    // The bits counted since the last call (bus-load statistics).
    std::uint32_t takeBitCount();

    // The identifier of an identity on this net (0 with an assertion on an extended net).
    std::uint32_t identifierOf(const CanIdentity& identity);
    bool isExtended() const { return m_extended; }
    bool isLogging() const { return m_logging; }
    std::uint16_t netNumber() const { return m_netNumber; }
    const ZEBString& netName() const { return m_netName; }
    const std::string& logBaseName() const { return m_logBaseName; }
    DDCanDevice& device() { return *m_device; }
    CanStatus* statusTask() const { return m_statusTask; }
    // The descriptor of the log file, once the file log was started.
    const ZEBFileInfo* logFileInfo() const;
    std::int32_t sendErrors() const { return m_sendErrors.load(); }

    // Process-wide switches.
    static void setCanSendingSuppressed(bool on);
    // Sets both the file log and the binary format.
    static void setCanFileLog(bool on);
    // The two switches one by one (a text file log has the file switch without the binary).
    static void setCanFileLogFormat(bool toFile, bool binary);
    static void setCanLogFromStart(bool on);
    // Folder of the log files on the node's main disk, relative to its root (folders joined
    // by backslashes); its root when none was set.
    static void setCanLogFolder(const char* folder);

private:
    void deliver(OSH_Mailbox mailbox, const void* mail, int size, std::int32_t assertValue);
    void logFrame(const DDCanFrame& frame, std::int32_t status);
    void startLog();
    void stopLog();
    void writeLogLine(const char* text);
    std::int32_t nodeIdOf(std::int32_t module);
    static std::uint32_t bitsOf(const DDCanFrame& frame, bool extended);

    bool m_countBusLoad = false;
    std::uint32_t m_bitCount = 0;
    std::uint32_t m_configuration = 0;
    ZEBString m_netName;
    bool m_sendFilterOn = false;
    std::uint32_t m_sendFilterValue = 0;
    std::uint32_t m_sendFilterMask = 0;
    ZEBMap<std::int32_t, std::int32_t> m_moduleMap;
    bool m_logAll = true;
    ZEBList<std::uint32_t> m_logFilter;
    ZEBStopWatch m_logWatch;
    std::unique_ptr<ZEBDiskFile> m_logFile;
    bool m_logBinary = false;
    std::string m_logBaseName;
    std::atomic<bool> m_logging{false};
    std::int32_t m_kinds[kStandardIdentifiers];
    std::uint16_t m_netNumber;
    OSH_Mailbox m_mailboxes[kStandardIdentifiers];
    OSH_MUTEX m_mutex = nullptr;
    DDCanDevice* m_device = nullptr;
    bool m_extended;
    ZEBMap<std::uint32_t, OSH_Mailbox> m_extendedReceivers;
    bool m_identifierMask = false;
    std::atomic<std::int32_t> m_sendErrors{0};
    CanLogMailSender m_logSender;
    CanStatus* m_statusTask = nullptr;
};
