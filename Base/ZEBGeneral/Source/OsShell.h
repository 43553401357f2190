#pragma once

// The one object through which framework code reaches the operating system. The PC form
// forwards each operation to the OS layer; operations without meaning on the PC are empty
// or give a fixed value, so that the same code builds for the target hardware.

#include <cstdint>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/Hw/Posix/OsShell.h"

class ZEBText;
struct CalendarTime;
namespace zeb::time {
class TimeStamp;
}

namespace zeb::hw {

class IOsShell {
public:
    virtual ~IOsShell() = default;
    virtual void reserved1() = 0;
    virtual int init(const char* nodeName, bool prepareFolders) = 0;
    virtual void startAllProcesses() = 0;
    virtual int createProcess(const char* name, OSH_ENTRY entry, int priority, int stackSize,
                              void* argument) = 0;
    virtual void localTime(CalendarTime& out) = 0;
    virtual void reserved6(int x) = 0;
    virtual std::uint32_t tickCount() = 0;
    virtual void performanceCounter(double& out) = 0;
    virtual std::int32_t performanceCounterElapsedUs(const double& start) = 0;
    virtual std::uint32_t tickCount2() = 0;
    virtual void sleep(std::uint32_t ms) = 0;
    virtual void timeStamp(zeb::time::TimeStamp& out) = 0;
    virtual void createCriticalSection(OSH_CRITICAL_SECTION& cs, const char* name) = 0;
    virtual void createCriticalSection(OSH_CRITICAL_SECTION& cs) = 0;
    virtual void deleteCriticalSection(OSH_CRITICAL_SECTION& cs) = 0;
    virtual void enterCriticalSection(OSH_CRITICAL_SECTION cs) = 0;
    virtual void leaveCriticalSection(OSH_CRITICAL_SECTION cs) = 0;
    virtual void createMutex(OSH_MUTEX& m, const char* name) = 0;
    virtual void createMutex(OSH_MUTEX& m) = 0;
    virtual int waitMutex(OSH_MUTEX m) = 0;
    virtual bool waitMutexTimeout(OSH_MUTEX m, std::uint32_t ms) = 0;
    virtual void releaseMutex(OSH_MUTEX m) = 0;
    virtual void createSemaphore(OSH_SEMAPHORE& s, int initial, const char* name) = 0;
    virtual void createSemaphore(OSH_SEMAPHORE& s, int initial) = 0;
    virtual int waitSemaphore(OSH_SEMAPHORE s) = 0;
    virtual bool waitSemaphoreTimeout(OSH_SEMAPHORE s, std::uint32_t ms) = 0;
    virtual void releaseSemaphore(OSH_SEMAPHORE s) = 0;
    virtual void createEvent(OSH_EVENT& e, const char* name) = 0;
    virtual void createEvent(OSH_EVENT& e) = 0;
    virtual int waitEvent(OSH_EVENT e) = 0;
    virtual bool waitEventTimeout(OSH_EVENT e, std::uint32_t ms) = 0;
    virtual bool pollEvent(OSH_EVENT e) = 0;
    virtual void setEvent(OSH_EVENT e) = 0;
    virtual void resetEvent(OSH_EVENT e) = 0;
    virtual void pulseEvent(OSH_EVENT e) = 0;
    virtual void createMailbox(OSH_Mailbox& mb, int mailSize, int slots, const char* name) = 0;
    virtual void createNamedMailbox(OSH_Mailbox& mb, int mailSize, int slots, const char* fallbackName,
                                    const char* name) = 0;
    virtual bool send(OSH_Mailbox mb, const void* mail) = 0;
    virtual bool sendUrgent(OSH_Mailbox mb, const void* mail) = 0;
    virtual bool sendTimeout(OSH_Mailbox mb, const void* mail, std::uint32_t ms) = 0;
    virtual bool sendUrgentTimeout(OSH_Mailbox mb, const void* mail, std::uint32_t ms) = 0;
    virtual bool trySend(OSH_Mailbox mb, const void* mail) = 0;
    virtual bool trySendUrgent(OSH_Mailbox mb, const void* mail) = 0;
    virtual bool receive(OSH_Mailbox mb, void* mail) = 0;
    virtual bool receiveTimeout(OSH_Mailbox mb, void* mail, std::uint32_t ms) = 0;
    virtual bool tryReceive(OSH_Mailbox mb, void* mail) = 0;
    virtual int mailCount(OSH_Mailbox mb) = 0;
    virtual int mailMaxCount(OSH_Mailbox mb) = 0;
    virtual int mailboxCapacity(OSH_Mailbox mb) = 0;
    virtual int printMailboxes(ZEBText& out) = 0;
    virtual int mailboxesText(char* buffer, int capacity) = 0;
    virtual int reserved52(int x) = 0;
    virtual void reserved53(int x) = 0;
    virtual bool setMailboxSupervision(bool on) = 0;
    virtual double cpuLoad() = 0;
    virtual void printProcessList(ZEBText& out, bool tabs) = 0;
    virtual const char* nodeName() = 0;
    virtual void taskStatisticsText(char* buffer, int capacity) = 0;
    virtual void reserved59() = 0;
    virtual void stackLimits(int& a, int& b, int& c) = 0;
    virtual bool setQuiet(bool on) = 0;
    virtual void setProcessPriority(int index, int priority) = 0;
    virtual void setOwnPriority(int priority) = 0;
    virtual void setPriorityByName(const char* name, int priority) = 0;
    virtual void memoryStatus(OSH_MemoryStatus& out) = 0;
    virtual int reserved66() = 0;
    virtual int reserved67() = 0;
    virtual double idlePercent() = 0;
    virtual void printStackReport(ZEBText& out, bool tabs) = 0;
    virtual bool startProgram(OSH_ProgramInfo& info, const char* path, const char* arguments,
                              bool hidden) = 0;
    virtual bool stopProgram(OSH_ProgramInfo& info) = 0;
    virtual const char* processName(int index) = 0;
    virtual int ping(std::uint32_t address, int x) = 0;
    virtual bool dataDiskPresent() = 0;
    virtual const char* mainFolder() = 0;
    virtual const char* slot1Folder() = 0;
    virtual const char* slot2Folder() = 0;
    virtual const char* dataFolder() = 0;
    virtual const char* folderOf(int diskKind) = 0;
    virtual int diskOfSlot(int slot) = 0;
    virtual int slotOfDisk(int diskKind) = 0;
    virtual bool cardPresent(int x) = 0;
    virtual void reserved83() = 0;
    virtual void clearCardInfo(OSH_CardInfo& out) = 0;
    virtual void cardLabel(char* out, int x) = 0;
    virtual void reserved86() = 0;
    virtual void reserved87() = 0;
    virtual std::uint32_t volumeSerialNumber(const wchar_t* rootPath) = 0;
    virtual bool serialNumberText(int x, char* out) = 0;
    virtual bool reserved90(int x, int y) = 0;
    virtual void initConsoleInput() = 0;
    virtual bool readConsoleKey(OSH_ConsoleKey& out) = 0;
    virtual std::uint32_t currentThreadId() = 0;
    virtual int reserved94() = 0;
    virtual void writeMarkerFile(int diskKind, const char* text) = 0;
    virtual void reserved96(int x, int y) = 0;
    virtual void reserved97(int x, int y) = 0;
    virtual void reserved98(int x, int y) = 0;
    virtual void reserved99(int x, int y) = 0;
    virtual void reserved100(int x, int y) = 0;
    virtual void errorIndication(int code, int value) = 0;
    virtual int reserved102() = 0;
};

// The PC form; one process-wide instance, created on first use and never destroyed.
class OsShell : public IOsShell {
public:
    static IOsShell& instance();

    void reserved1() override {}
    int init(const char* nodeName, bool prepareFolders) override;
    void startAllProcesses() override;
    int createProcess(const char* name, OSH_ENTRY entry, int priority, int stackSize,
                      void* argument) override;
    void localTime(CalendarTime& out) override;
    void reserved6(int) override {}
    std::uint32_t tickCount() override;
    void performanceCounter(double& out) override;
    std::int32_t performanceCounterElapsedUs(const double& start) override;
    std::uint32_t tickCount2() override;
    void sleep(std::uint32_t ms) override;
    void timeStamp(zeb::time::TimeStamp& out) override;
    void createCriticalSection(OSH_CRITICAL_SECTION& cs, const char* name) override;
    void createCriticalSection(OSH_CRITICAL_SECTION& cs) override;
    void deleteCriticalSection(OSH_CRITICAL_SECTION& cs) override;
    void enterCriticalSection(OSH_CRITICAL_SECTION cs) override;
    void leaveCriticalSection(OSH_CRITICAL_SECTION cs) override;
    void createMutex(OSH_MUTEX& m, const char* name) override;
    void createMutex(OSH_MUTEX& m) override;
    int waitMutex(OSH_MUTEX m) override;
    bool waitMutexTimeout(OSH_MUTEX m, std::uint32_t ms) override;
    void releaseMutex(OSH_MUTEX m) override;
    void createSemaphore(OSH_SEMAPHORE& s, int initial, const char* name) override;
    void createSemaphore(OSH_SEMAPHORE& s, int initial) override;
    int waitSemaphore(OSH_SEMAPHORE s) override;
    bool waitSemaphoreTimeout(OSH_SEMAPHORE s, std::uint32_t ms) override;
    void releaseSemaphore(OSH_SEMAPHORE s) override;
    void createEvent(OSH_EVENT& e, const char* name) override;
    void createEvent(OSH_EVENT& e) override;
    int waitEvent(OSH_EVENT e) override;
    bool waitEventTimeout(OSH_EVENT e, std::uint32_t ms) override;
    bool pollEvent(OSH_EVENT e) override;
    void setEvent(OSH_EVENT e) override;
    void resetEvent(OSH_EVENT e) override;
    void pulseEvent(OSH_EVENT e) override;
    void createMailbox(OSH_Mailbox& mb, int mailSize, int slots, const char* name) override;
    void createNamedMailbox(OSH_Mailbox& mb, int mailSize, int slots, const char* fallbackName,
                            const char* name) override;
    bool send(OSH_Mailbox mb, const void* mail) override;
    bool sendUrgent(OSH_Mailbox mb, const void* mail) override;
    bool sendTimeout(OSH_Mailbox mb, const void* mail, std::uint32_t ms) override;
    bool sendUrgentTimeout(OSH_Mailbox mb, const void* mail, std::uint32_t ms) override;
    bool trySend(OSH_Mailbox mb, const void* mail) override;
    bool trySendUrgent(OSH_Mailbox mb, const void* mail) override;
    bool receive(OSH_Mailbox mb, void* mail) override;
    bool receiveTimeout(OSH_Mailbox mb, void* mail, std::uint32_t ms) override;
    bool tryReceive(OSH_Mailbox mb, void* mail) override;
    int mailCount(OSH_Mailbox mb) override;
    int mailMaxCount(OSH_Mailbox mb) override;
    int mailboxCapacity(OSH_Mailbox mb) override;
    int printMailboxes(ZEBText& out) override;
    int mailboxesText(char* buffer, int capacity) override;
    int reserved52(int) override { return 0; }
    void reserved53(int) override {}
    bool setMailboxSupervision(bool on) override;
    double cpuLoad() override;
    void printProcessList(ZEBText& out, bool tabs) override;
    const char* nodeName() override;
    void taskStatisticsText(char* buffer, int capacity) override;
    void reserved59() override {}
    void stackLimits(int& a, int& b, int& c) override;
    bool setQuiet(bool on) override;
    void setProcessPriority(int index, int priority) override;
    void setOwnPriority(int priority) override;
    void setPriorityByName(const char* name, int priority) override;
    void memoryStatus(OSH_MemoryStatus& out) override;
    int reserved66() override { return -1; }
    int reserved67() override { return -1; }
    double idlePercent() override;
    void printStackReport(ZEBText& out, bool tabs) override;
    bool startProgram(OSH_ProgramInfo& info, const char* path, const char* arguments, bool hidden) override;
    bool stopProgram(OSH_ProgramInfo& info) override;
    const char* processName(int index) override;
    int ping(std::uint32_t address, int x) override;
    bool dataDiskPresent() override;
    const char* mainFolder() override;
    const char* slot1Folder() override;
    const char* slot2Folder() override;
    const char* dataFolder() override;
    const char* folderOf(int diskKind) override;
    int diskOfSlot(int slot) override;
    int slotOfDisk(int diskKind) override;
    bool cardPresent(int) override { return true; }
    void reserved83() override {}
    void clearCardInfo(OSH_CardInfo& out) override;
    void cardLabel(char* out, int x) override;
    void reserved86() override {}
    void reserved87() override {}
    std::uint32_t volumeSerialNumber(const wchar_t* rootPath) override;
    bool serialNumberText(int x, char* out) override;
    bool reserved90(int, int) override { return false; }
    void initConsoleInput() override;
    bool readConsoleKey(OSH_ConsoleKey& out) override;
    std::uint32_t currentThreadId() override;
    int reserved94() override { return 0; }
    void writeMarkerFile(int diskKind, const char* text) override;
    void reserved96(int, int) override {}
    void reserved97(int, int) override {}
    void reserved98(int, int) override {}
    void reserved99(int, int) override {}
    void reserved100(int, int) override {}
    void errorIndication(int, int) override {}
    int reserved102() override { return 1; }

private:
    OsShell() = default;
};

} // namespace zeb::hw
