#include "Base/ZEBGeneral/Source/Can.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "Base/ZEBBasic/Source/GlobalModuleInfo.h"
#include "Base/ZEBBasic/Source/time/ZEBTimeProvider.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/OsShell.h"
#include "Base/ZEBGeneral/Source/thread/CanStatus.h"

namespace {
std::atomic<bool> g_sendingSuppressed{false};
std::atomic<bool> g_logToFile{false};
std::atomic<bool> g_logBinary{false};
std::atomic<bool> g_logFromStart{false};

std::mutex& folderMutex() {
    static auto* m = new std::mutex();
    return *m;
}
std::string& logFolder() {
    static auto* f = new std::string();
    return *f;
}

// The name of a log file on the main disk: the chosen folder, then the file.
std::string logFileName(const std::string& file) {
    std::lock_guard<std::mutex> lock(folderMutex());
    std::string folder = logFolder();
    std::replace(folder.begin(), folder.end(), '/', '\\');
    while (!folder.empty() && folder.back() == '\\') {
        folder.pop_back();
    }
    return folder.empty() ? file : folder + "\\" + file;
}

// Holds the table mutex for a scope.
class TableLock {
public:
    explicit TableLock(OSH_MUTEX m) : m_m(m) { oshWaitMutex(m_m); }
    ~TableLock() { oshReleaseMutex(m_m); }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

private:
    OSH_MUTEX m_m;
};

std::string dateTimeText() {
    ZEBString text;
    ZEBTimeProvider::localTimeText(text);
    return text.text();
}
} // namespace

Can::Can(std::uint16_t netNumber, const char* netName, const char* consoleTitle,
         const std::uint32_t* configuration, bool extended, int extendedCapacity)
    : Task(nullptr, zeb::exception::GlobalSafetyActuationConfigurationProvider::instance().getConfiguration(),
           &zeb::hw::OsShell::instance()),
      m_configuration(configuration != nullptr ? *configuration : 0u),
      m_netName(netName != nullptr ? netName : ""), m_netNumber(netNumber), m_extended(extended) {
    for (int i = 0; i < kStandardIdentifiers; ++i) {
        m_kinds[i] = kNoReceiver;
        m_mailboxes[i] = OSH_Mailbox{};
    }
    m_device = new DDCanDevice(m_netName.text(), netNumber, consoleTitle, configuration, extended);
    m_extendedReceivers.reserve(extendedCapacity > 0 ? extendedCapacity : 0);
    zeb::IModuleInfo& info = zeb::GlobalModuleInfo::instance().moduleInfo();
    if (!extended) {
        const std::int32_t index = netNumber == 0 ? 0 : 1;
        ZEBList<std::int32_t> modules;
        info.listValues(index, modules);
        m_moduleMap.reserve(std::max(modules.count(), 16) + 16);
        for (std::int32_t module : modules) {
            m_moduleMap.insert(module, info.lookupValue(index, module));
        }
    }
    oshCreateMutex(m_mutex);
    char name[OSH_PROCESS_NAME_LENGTH];
    std::snprintf(name, sizeof(name), "Can_%s", m_netName.text());
    registerTask(static_cast<std::uint32_t>(
        osShell()->createProcess(name, &Task::taskEntry, netNumber + kPriorityBase, kStackSize, this)));
    std::string cleanName = m_netName.text();
    std::replace(cleanName.begin(), cleanName.end(), '/', '_');
    std::replace(cleanName.begin(), cleanName.end(), ';', '_');
    char base[300];
    std::snprintf(base, sizeof(base), "%s_%1d_%s", info.ownTypeName(), static_cast<int>(netNumber),
                  cleanName.c_str());
    m_logBaseName = base;
    m_statusTask = new CanStatus(netNumber, *m_device);
    if (g_logFromStart.load()) {
        startLog();
    }
}

std::int32_t Can::nodeIdOf(std::int32_t module) {
    std::int32_t nodeId = 0;
    if (m_moduleMap.find(module, nodeId)) {
        return nodeId;
    }
    // A module missing from the table: ask the module information once and keep it.
    nodeId = zeb::GlobalModuleInfo::instance().moduleInfo().lookupValue(m_netNumber == 0 ? 0 : 1, module);
    if (m_moduleMap.count() < m_moduleMap.capacity()) {
        m_moduleMap.insert(module, nodeId);
    }
    return nodeId;
}

std::uint32_t Can::identifierOf(const CanIdentity& identity) {
    if (m_extended) {
        ZEB_ASSERT_FAILED();
        return 0;
    }
    if (identity.broadcast) {
        return static_cast<std::uint32_t>(identity.functionCode) * 128u;
    }
    std::int32_t nodeId = 0;
    {
        TableLock lock(m_mutex);
        nodeId = nodeIdOf(identity.module);
    }
    return static_cast<std::uint32_t>(identity.functionCode) * 128u +
           (static_cast<std::uint32_t>(nodeId) & 0x7Fu);
}

void Can::registerReceiver(OSH_Mailbox mailbox, const CanIdentity& identity) {
    if (m_extended) {
        ZEB_ASSERT_FAILED();
        return;
    }
    const std::uint32_t id = identifierOf(identity);
    if (id >= kStandardIdentifiers) {
        ZEB_ASSERT_VALUE(id);
        return;
    }
    TableLock lock(m_mutex);
    if (m_mailboxes[id].mailbox != nullptr) {
        ZEB_ASSERT_FAILED();
        zeb::consolePrintf("CAN ERROR: Can not register: cfc = %d, module = %d, net = %d",
                           static_cast<int>(identity.functionCode), static_cast<int>(identity.module),
                           static_cast<int>(identity.net));
        zeb::consolePrintf("           ID = %d, broadcast = %s", static_cast<int>(id),
                           identity.broadcast ? "true" : "false");
        return;
    }
    m_mailboxes[id] = mailbox;
    m_kinds[id] = identity.broadcast ? kBroadcastReceiver : identity.module;
}

void Can::unregisterReceiver(const CanIdentity& identity) {
    if (m_extended) {
        ZEB_ASSERT_FAILED();
        return;
    }
    const std::uint32_t id = identifierOf(identity);
    if (id >= kStandardIdentifiers) {
        ZEB_ASSERT_VALUE(id);
        return;
    }
    TableLock lock(m_mutex);
    m_mailboxes[id] = OSH_Mailbox{};
    m_kinds[id] = kNoReceiver;
}

void Can::registerForAllModules(OSH_Mailbox mailbox, std::uint16_t functionCode) {
    std::vector<std::int32_t> modules;
    {
        TableLock lock(m_mutex);
        for (int i = 0; i < m_moduleMap.count(); ++i) {
            modules.push_back(m_moduleMap.keyAt(i));
        }
    }
    for (std::int32_t module : modules) {
        registerReceiver(mailbox, CanIdentity{m_netNumber, functionCode, false, module});
    }
}

void Can::registerExtendedReceiver(OSH_Mailbox mailbox, std::uint32_t identifier) {
    if (!m_extended) {
        ZEB_ASSERT_FAILED();
        return;
    }
    TableLock lock(m_mutex);
    m_extendedReceivers.insert(identifier, mailbox);
}

std::uint32_t Can::bitsOf(const DDCanFrame& frame, bool extended) {
    return (extended ? 64u : 44u) + 8u * frame.length;
}

void Can::deliver(OSH_Mailbox mailbox, const void* mail, int size, std::int32_t assertValue) {
    // The mailbox copies its own slot size: hand it a zero-filled buffer at least that big.
    const int slot = mailbox.mailbox->mailSize();
    unsigned char local[256];
    std::vector<unsigned char> large;
    unsigned char* buffer = local;
    if (slot > static_cast<int>(sizeof(local))) {
        large.assign(static_cast<std::size_t>(slot), 0);
        buffer = large.data();
    } else {
        std::memset(local, 0, sizeof(local));
    }
    std::memcpy(buffer, mail, static_cast<std::size_t>(std::min(size, std::max(slot, 0))));
    if (!oshTrySendMail(mailbox, buffer)) {
        ZEB_ASSERT_VALUE(assertValue);
    }
}

void Can::run() {
    for (;;) {
        DDCanFrame frame;
        m_device->receive(frame);
        if (m_countBusLoad) {
            TableLock lock(m_mutex);
            m_bitCount += bitsOf(frame, m_extended);
        }
        if (!m_extended) {
            if (frame.identifier >= kStandardIdentifiers) {
                ZEB_ASSERT_VALUE(frame.identifier);
                continue;
            }
            OSH_Mailbox mailbox;
            std::int32_t kind = kNoReceiver;
            {
                TableLock lock(m_mutex);
                mailbox = m_mailboxes[frame.identifier];
                kind = m_kinds[frame.identifier];
                if (m_logging) {
                    logFrame(frame, kReceiveLogStatus);
                }
            }
            if (mailbox.mailbox == nullptr) {
                continue;
            }
            const std::int32_t assertValue =
                m_netNumber * 10000 + static_cast<std::int32_t>(frame.identifier);
            if (kind == kNoReceiver) {
                deliver(mailbox, &frame, sizeof(frame), assertValue);
                continue;
            }
            CanMailRecord mail;
            mail.identity.net = m_netNumber;
            mail.identity.functionCode = static_cast<std::uint16_t>(frame.identifier / 128u);
            mail.identity.broadcast = (frame.identifier % 128u) == 0;
            mail.identity.module = kind;
            mail.length = std::min<std::uint16_t>(frame.length, 8);
            std::memcpy(mail.data, frame.data, sizeof(mail.data));
            deliver(mailbox, &mail, sizeof(mail), assertValue);
        } else {
            std::uint32_t identifier = frame.identifier;
            if (m_identifierMask) {
                identifier &= 0x1FFFFFFu;
            }
            OSH_Mailbox mailbox;
            bool found = false;
            {
                TableLock lock(m_mutex);
                found = m_extendedReceivers.find(identifier, mailbox);
                if (m_logging) {
                    logFrame(frame, kReceiveLogStatus);
                }
            }
            if (found && mailbox.mailbox != nullptr) {
                deliver(mailbox, &frame, sizeof(frame), static_cast<std::int32_t>(identifier));
            }
        }
    }
}

void Can::send(const CanMailRecord& mail, bool loopBack) {
    if (m_extended) {
        ZEB_ASSERT_FAILED();
        return;
    }
    DDCanFrame frame;
    frame.identifier = identifierOf(mail.identity);
    frame.length = std::min<std::uint16_t>(mail.length, 8);
    std::memcpy(frame.data, mail.data, frame.length);
    {
        TableLock lock(m_mutex);
        if (m_sendFilterOn && (frame.identifier & m_sendFilterMask) == m_sendFilterValue) {
            return;
        }
    }
    const bool suppressed = g_sendingSuppressed.load();
    int result = 0;
    if (!suppressed) {
        result = m_device->send(frame);
        if (result == -1 && m_sendErrors.fetch_add(1) == 0) {
            ZEB_ASSERT_VALUE(m_netNumber);
        }
    }
    if (loopBack) {
        m_device->inject(frame);
        return;
    }
    if (!suppressed) {
        TableLock lock(m_mutex);
        if (m_countBusLoad) {
            m_bitCount += bitsOf(frame, m_extended);
        }
        if (m_logging) {
            logFrame(frame, result);
        }
    }
}

void Can::setSendFilter(std::uint32_t value, std::uint32_t mask) {
    TableLock lock(m_mutex);
    m_sendFilterValue = value & mask;
    m_sendFilterMask = mask;
    m_sendFilterOn = true;
}

void Can::clearSendFilter() {
    TableLock lock(m_mutex);
    m_sendFilterOn = false;
}

void Can::setIdRange(int, int, int) {}

void Can::setBusLoadCounting(bool on) {
    TableLock lock(m_mutex);
    m_countBusLoad = on;
}

std::uint32_t Can::takeBitCount() {
    TableLock lock(m_mutex);
    const std::uint32_t bits = m_bitCount;
    m_bitCount = 0;
    return bits;
}

void Can::addLogFilter(std::uint32_t identifier) {
    TableLock lock(m_mutex);
    if (m_logging) {
        ZEB_ASSERT_FAILED();
        return;
    }
    m_logFilter.pushBack(identifier);
    m_logAll = false;
}

void Can::clearLogFilter() {
    TableLock lock(m_mutex);
    if (m_logging) {
        ZEB_ASSERT_FAILED();
        return;
    }
    m_logFilter.clear();
    m_logAll = true;
}

void Can::setLogging(bool on) {
    if (on) {
        startLog();
    } else {
        stopLog();
    }
}

void Can::writeLogLine(const char* text) {
    if (m_logFile != nullptr && m_logFile->isOpen()) {
        m_logFile->writeText(text, true);
    }
}

const ZEBFileInfo* Can::logFileInfo() const {
    return m_logFile != nullptr ? &m_logFile->info() : nullptr;
}

void Can::startLog() {
    {
        TableLock lock(m_mutex);
        if (m_logging) {
            return;
        }
        m_logWatch.start(true);
        std::string start = "Start time : " + dateTimeText() + "\n";
        const char* header = m_extended ? "    Time(s) STATUS  CANID(dec)  CANID(hex) LENGTH  DATA(hex)\n"
                                        : "    Time(s) STATUS CANID CFC MODULE LENGTH  DATA(hex)\n";
        if (g_logToFile.load()) {
            m_logBinary = g_logBinary.load();
            std::string fileName = m_logBaseName + (m_logBinary ? ".BIN" : ".TXT");
            for (char& c : fileName) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            const ZEBString name(logFileName(fileName).c_str());
            if (m_logFile == nullptr || std::strcmp(m_logFile->info().name().text(), name.text()) != 0) {
                m_logFile = std::make_unique<ZEBDiskFile>(ZEBFileInfo(FT_DISK, DP_MAIN, name, FF_ST, false));
            }
            if (!m_logFile->open(m_logBinary ? FM_WRITE_BINARY : FM_WRITE_TEXT)) {
                return;
            }
            if (m_logBinary) {
                const unsigned char head[5] = {0xE8, 0x03, 0x00, 0x00,
                                               static_cast<unsigned char>(m_extended ? 1 : 0)};
                m_logFile->writeBlock(head, 1, sizeof(head));
            } else {
                writeLogLine(("Net name = " + std::string(m_netName.text())).c_str());
                start.pop_back();
                writeLogLine(start.c_str());
                std::string h = header;
                h.pop_back();
                writeLogLine(h.c_str());
            }
        }
        m_logging = true;
    }
    zeb::consolePrintf("Start  CAN Log");
}

void Can::stopLog() {
    {
        TableLock lock(m_mutex);
        if (!m_logging) {
            return;
        }
        if (m_logFile != nullptr && m_logFile->isOpen()) {
            if (!m_logBinary) {
                writeLogLine(("Stop time : " + dateTimeText()).c_str());
            }
            m_logFile->close();
        }
        m_logWatch.stop();
        m_logging = false;
    }
    zeb::consolePrintf("Stop  CAN Log");
}

// Runs under the table mutex.
void Can::logFrame(const DDCanFrame& frame, std::int32_t status) {
    if (!m_logAll) {
        bool listed = false;
        for (std::uint32_t id : m_logFilter) {
            listed = listed || id == frame.identifier;
        }
        if (!listed) {
            return;
        }
    }
    zeb::can::DDCanMailWithTime record(frame, static_cast<std::uint32_t>(m_logWatch.elapsedMs()), status);
    if (m_logFile != nullptr && m_logFile->isOpen()) {
        if (m_logBinary) {
            unsigned char packed[zeb::can::DDCanMailWithTime::kPackedSize];
            record.pack(packed, sizeof(packed), true);
            m_logFile->writeBlock(packed, 1, sizeof(packed));
        } else {
            writeLogLine(record.textLine(m_extended).c_str());
        }
        return;
    }
    zeb::can::ZEBDDCanMailWithTime mail;
    mail.set(record, m_netNumber);
    m_logSender.send(mail);
}

void Can::setCanSendingSuppressed(bool on) {
    g_sendingSuppressed = on;
}
void Can::setCanFileLog(bool on) {
    g_logToFile = on;
    g_logBinary = on;
}
void Can::setCanFileLogFormat(bool toFile, bool binary) {
    g_logToFile = toFile;
    g_logBinary = binary;
}
void Can::setCanLogFromStart(bool on) {
    g_logFromStart = on;
}
void Can::setCanLogFolder(const char* folder) {
    std::lock_guard<std::mutex> lock(folderMutex());
    logFolder() = folder != nullptr ? folder : "";
}
