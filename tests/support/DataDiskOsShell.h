#pragma once

#include <string>

#include "Base/ZEBGeneral/Source/OsShell.h"

namespace zeb::test {

// The process-wide OS shell with a data disk of the test's own: a folder given by the test
// (none: no data disk). Every other operation goes to the PC shell.
class DataDiskOsShell : public zeb::hw::IOsShell {
public:
    explicit DataDiskOsShell(std::string dataFolder) : m_dataFolder(std::move(dataFolder)) {
        if (!m_dataFolder.empty() && m_dataFolder.back() != '/') {
            m_dataFolder += '/';
        }
    }

    bool dataDiskPresent() override { return !m_dataFolder.empty(); }
    const char* dataFolder() override { return m_dataFolder.c_str(); }
    const char* folderOf(int diskKind) override {
        return diskKind == 4 ? m_dataFolder.c_str() : m_base.folderOf(diskKind);
    }

    void reserved1() override { m_base.reserved1(); }
    int init(const char* nodeName, bool prepareFolders) override {
        return m_base.init(nodeName, prepareFolders);
    }
    void startAllProcesses() override { m_base.startAllProcesses(); }
    int createProcess(const char* name, OSH_ENTRY entry, int priority, int stackSize,
                      void* argument) override {
        return m_base.createProcess(name, entry, priority, stackSize, argument);
    }
    void localTime(CalendarTime& out) override { m_base.localTime(out); }
    void reserved6(int x) override { m_base.reserved6(x); }
    std::uint32_t tickCount() override { return m_base.tickCount(); }
    void performanceCounter(double& out) override { m_base.performanceCounter(out); }
    std::int32_t performanceCounterElapsedUs(const double& start) override {
        return m_base.performanceCounterElapsedUs(start);
    }
    std::uint32_t tickCount2() override { return m_base.tickCount2(); }
    void sleep(std::uint32_t ms) override { m_base.sleep(ms); }
    void timeStamp(zeb::time::TimeStamp& out) override { m_base.timeStamp(out); }
    void createCriticalSection(OSH_CRITICAL_SECTION& cs, const char* name) override {
        m_base.createCriticalSection(cs, name);
    }
    void createCriticalSection(OSH_CRITICAL_SECTION& cs) override { m_base.createCriticalSection(cs); }
    void deleteCriticalSection(OSH_CRITICAL_SECTION& cs) override { m_base.deleteCriticalSection(cs); }
    void enterCriticalSection(OSH_CRITICAL_SECTION cs) override { m_base.enterCriticalSection(cs); }
    void leaveCriticalSection(OSH_CRITICAL_SECTION cs) override { m_base.leaveCriticalSection(cs); }
    void createMutex(OSH_MUTEX& m, const char* name) override { m_base.createMutex(m, name); }
    void createMutex(OSH_MUTEX& m) override { m_base.createMutex(m); }
    int waitMutex(OSH_MUTEX m) override { return m_base.waitMutex(m); }
    bool waitMutexTimeout(OSH_MUTEX m, std::uint32_t ms) override { return m_base.waitMutexTimeout(m, ms); }
    void releaseMutex(OSH_MUTEX m) override { m_base.releaseMutex(m); }
    void createSemaphore(OSH_SEMAPHORE& s, int initial, const char* name) override {
        m_base.createSemaphore(s, initial, name);
    }
    void createSemaphore(OSH_SEMAPHORE& s, int initial) override { m_base.createSemaphore(s, initial); }
    int waitSemaphore(OSH_SEMAPHORE s) override { return m_base.waitSemaphore(s); }
    bool waitSemaphoreTimeout(OSH_SEMAPHORE s, std::uint32_t ms) override {
        return m_base.waitSemaphoreTimeout(s, ms);
    }
    void releaseSemaphore(OSH_SEMAPHORE s) override { m_base.releaseSemaphore(s); }
    void createEvent(OSH_EVENT& e, const char* name) override { m_base.createEvent(e, name); }
    void createEvent(OSH_EVENT& e) override { m_base.createEvent(e); }
    int waitEvent(OSH_EVENT e) override { return m_base.waitEvent(e); }
    bool waitEventTimeout(OSH_EVENT e, std::uint32_t ms) override { return m_base.waitEventTimeout(e, ms); }
    bool pollEvent(OSH_EVENT e) override { return m_base.pollEvent(e); }
    void setEvent(OSH_EVENT e) override { m_base.setEvent(e); }
    void resetEvent(OSH_EVENT e) override { m_base.resetEvent(e); }
    void pulseEvent(OSH_EVENT e) override { m_base.pulseEvent(e); }
    void createMailbox(OSH_Mailbox& mb, int mailSize, int slots, const char* name) override {
        m_base.createMailbox(mb, mailSize, slots, name);
    }
    void createNamedMailbox(OSH_Mailbox& mb, int mailSize, int slots, const char* fallbackName,
                            const char* name) override {
        m_base.createNamedMailbox(mb, mailSize, slots, fallbackName, name);
    }
    bool send(OSH_Mailbox mb, const void* mail) override { return m_base.send(mb, mail); }
    bool sendUrgent(OSH_Mailbox mb, const void* mail) override { return m_base.sendUrgent(mb, mail); }
    bool sendTimeout(OSH_Mailbox mb, const void* mail, std::uint32_t ms) override {
        return m_base.sendTimeout(mb, mail, ms);
    }
    bool sendUrgentTimeout(OSH_Mailbox mb, const void* mail, std::uint32_t ms) override {
        return m_base.sendUrgentTimeout(mb, mail, ms);
    }
    bool trySend(OSH_Mailbox mb, const void* mail) override { return m_base.trySend(mb, mail); }
    bool trySendUrgent(OSH_Mailbox mb, const void* mail) override { return m_base.trySendUrgent(mb, mail); }
    bool receive(OSH_Mailbox mb, void* mail) override { return m_base.receive(mb, mail); }
    bool receiveTimeout(OSH_Mailbox mb, void* mail, std::uint32_t ms) override {
        return m_base.receiveTimeout(mb, mail, ms);
    }
    bool tryReceive(OSH_Mailbox mb, void* mail) override { return m_base.tryReceive(mb, mail); }
    int mailCount(OSH_Mailbox mb) override { return m_base.mailCount(mb); }
    int mailMaxCount(OSH_Mailbox mb) override { return m_base.mailMaxCount(mb); }
    int mailboxCapacity(OSH_Mailbox mb) override { return m_base.mailboxCapacity(mb); }
    int printMailboxes(ZEBText& out) override { return m_base.printMailboxes(out); }
    int mailboxesText(char* buffer, int capacity) override { return m_base.mailboxesText(buffer, capacity); }
    int reserved52(int x) override { return m_base.reserved52(x); }
    void reserved53(int x) override { m_base.reserved53(x); }
    bool setMailboxSupervision(bool on) override { return m_base.setMailboxSupervision(on); }
    double cpuLoad() override { return m_base.cpuLoad(); }
    void printProcessList(ZEBText& out, bool tabs) override { m_base.printProcessList(out, tabs); }
    const char* nodeName() override { return m_base.nodeName(); }
    void taskStatisticsText(char* buffer, int capacity) override {
        m_base.taskStatisticsText(buffer, capacity);
    }
    void reserved59() override { m_base.reserved59(); }
    void stackLimits(int& a, int& b, int& c) override { m_base.stackLimits(a, b, c); }
    bool setQuiet(bool on) override { return m_base.setQuiet(on); }
    void setProcessPriority(int index, int priority) override { m_base.setProcessPriority(index, priority); }
    void setOwnPriority(int priority) override { m_base.setOwnPriority(priority); }
    void setPriorityByName(const char* name, int priority) override {
        m_base.setPriorityByName(name, priority);
    }
    void memoryStatus(OSH_MemoryStatus& out) override { m_base.memoryStatus(out); }
    int reserved66() override { return m_base.reserved66(); }
    int reserved67() override { return m_base.reserved67(); }
    double idlePercent() override { return m_base.idlePercent(); }
    void printStackReport(ZEBText& out, bool tabs) override { m_base.printStackReport(out, tabs); }
    bool startProgram(OSH_ProgramInfo& info, const char* path, const char* arguments, bool hidden) override {
        return m_base.startProgram(info, path, arguments, hidden);
    }
    bool stopProgram(OSH_ProgramInfo& info) override { return m_base.stopProgram(info); }
    const char* processName(int index) override { return m_base.processName(index); }
    int ping(std::uint32_t address, int x) override { return m_base.ping(address, x); }
    const char* mainFolder() override { return m_base.mainFolder(); }
    const char* slot1Folder() override { return m_base.slot1Folder(); }
    const char* slot2Folder() override { return m_base.slot2Folder(); }
    int diskOfSlot(int slot) override { return m_base.diskOfSlot(slot); }
    int slotOfDisk(int diskKind) override { return m_base.slotOfDisk(diskKind); }
    bool cardPresent(int x) override { return m_base.cardPresent(x); }
    void reserved83() override { m_base.reserved83(); }
    void clearCardInfo(OSH_CardInfo& out) override { m_base.clearCardInfo(out); }
    void cardLabel(char* out, int x) override { m_base.cardLabel(out, x); }
    void reserved86() override { m_base.reserved86(); }
    void reserved87() override { m_base.reserved87(); }
    std::uint32_t volumeSerialNumber(const wchar_t* rootPath) override {
        return m_base.volumeSerialNumber(rootPath);
    }
    bool serialNumberText(int x, char* out) override { return m_base.serialNumberText(x, out); }
    bool reserved90(int x, int y) override { return m_base.reserved90(x, y); }
    void initConsoleInput() override { m_base.initConsoleInput(); }
    bool readConsoleKey(OSH_ConsoleKey& out) override { return m_base.readConsoleKey(out); }
    std::uint32_t currentThreadId() override { return m_base.currentThreadId(); }
    int reserved94() override { return m_base.reserved94(); }
    void writeMarkerFile(int diskKind, const char* text) override { m_base.writeMarkerFile(diskKind, text); }
    void reserved96(int x, int y) override { m_base.reserved96(x, y); }
    void reserved97(int x, int y) override { m_base.reserved97(x, y); }
    void reserved98(int x, int y) override { m_base.reserved98(x, y); }
    void reserved99(int x, int y) override { m_base.reserved99(x, y); }
    void reserved100(int x, int y) override { m_base.reserved100(x, y); }
    void errorIndication(int code, int value) override { m_base.errorIndication(code, value); }
    int reserved102() override { return m_base.reserved102(); }

private:
    zeb::hw::IOsShell& m_base = zeb::hw::OsShell::instance();
    std::string m_dataFolder;
};

} // namespace zeb::test
