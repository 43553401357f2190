#include "Base/ZEBGeneral/Source/OsShell.h"

#include <atomic>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBBasic/Source/ZEBPlatformSpecific.h"
#include "Base/ZEBBasic/Source/time/CalendarTime.h"

namespace zeb::hw {

IOsShell& OsShell::instance() {
    static std::atomic<OsShell*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new OsShell(); });
}

int OsShell::diskOfSlot(int slot) {
    switch (slot) {
    case 0:
        return OSH_DISK_SLOT1;
    case 1:
        return OSH_DISK_SLOT2;
    default:
        ZEB_ASSERT_VALUE(slot);
        return 0;
    }
}

int OsShell::slotOfDisk(int diskKind) {
    switch (diskKind) {
    case OSH_DISK_SLOT1:
        return 0;
    case OSH_DISK_SLOT2:
        return 1;
    default:
        ZEB_ASSERT_VALUE(diskKind);
        return -1;
    }
}

int OsShell::init(const char* nodeName, bool prepareFolders) {
    return osShellInit(nodeName, prepareFolders);
}

void OsShell::startAllProcesses() {
    oshStartAllProcesses();
}

int OsShell::createProcess(const char* name, OSH_ENTRY entry, int priority, int stackSize, void* argument) {
    return oshCreateProcess(name, entry, priority, stackSize, argument);
}

void OsShell::localTime(CalendarTime& out) {
    getLocalCalendarTime(out);
}

std::uint32_t OsShell::tickCount() {
    return oshTickCount();
}

void OsShell::performanceCounter(double& out) {
    out = oshPerfCounter();
}

std::int32_t OsShell::performanceCounterElapsedUs(const double& start) {
    return oshPerfCounterElapsedUs(&start);
}

std::uint32_t OsShell::tickCount2() {
    return oshTickCount();
}

void OsShell::sleep(std::uint32_t ms) {
    oshSleep(ms);
}

void OsShell::timeStamp(zeb::time::TimeStamp& out) {
    oshTimeStamp(out);
}

void OsShell::createCriticalSection(OSH_CRITICAL_SECTION& cs, const char* /*name*/) {
    oshCreateCriticalSection(cs);
}

void OsShell::createCriticalSection(OSH_CRITICAL_SECTION& cs) {
    oshCreateCriticalSection(cs);
}

void OsShell::deleteCriticalSection(OSH_CRITICAL_SECTION& cs) {
    oshDeleteCriticalSection(cs);
}

void OsShell::enterCriticalSection(OSH_CRITICAL_SECTION cs) {
    oshEnterCriticalSection(cs);
}

void OsShell::leaveCriticalSection(OSH_CRITICAL_SECTION cs) {
    oshLeaveCriticalSection(cs);
}

void OsShell::createMutex(OSH_MUTEX& m, const char* /*name*/) {
    oshCreateMutex(m);
}

void OsShell::createMutex(OSH_MUTEX& m) {
    oshCreateMutex(m);
}

int OsShell::waitMutex(OSH_MUTEX m) {
    return oshWaitMutex(m);
}

bool OsShell::waitMutexTimeout(OSH_MUTEX m, std::uint32_t ms) {
    return oshWaitMutexTimeout(m, ms);
}

void OsShell::releaseMutex(OSH_MUTEX m) {
    oshReleaseMutex(m);
}

void OsShell::createSemaphore(OSH_SEMAPHORE& s, int initial, const char* name) {
    oshCreateNamedSemaphore(s, initial, name);
}

void OsShell::createSemaphore(OSH_SEMAPHORE& s, int initial) {
    oshCreateSemaphore(s, initial);
}

int OsShell::waitSemaphore(OSH_SEMAPHORE s) {
    return oshWaitSemaphore(s);
}

bool OsShell::waitSemaphoreTimeout(OSH_SEMAPHORE s, std::uint32_t ms) {
    return oshWaitSemaphoreTimeout(s, ms);
}

void OsShell::releaseSemaphore(OSH_SEMAPHORE s) {
    oshReleaseSemaphore(s);
}

void OsShell::createEvent(OSH_EVENT& e, const char* /*name*/) {
    oshCreateEvent(e);
}

void OsShell::createEvent(OSH_EVENT& e) {
    oshCreateEvent(e);
}

int OsShell::waitEvent(OSH_EVENT e) {
    return oshWaitEvent(e);
}

bool OsShell::waitEventTimeout(OSH_EVENT e, std::uint32_t ms) {
    return oshWaitEventTimeout(e, ms);
}

bool OsShell::pollEvent(OSH_EVENT e) {
    return oshPollEvent(e);
}

void OsShell::setEvent(OSH_EVENT e) {
    oshSetEvent(e);
}

void OsShell::resetEvent(OSH_EVENT e) {
    oshResetEvent(e);
}

void OsShell::pulseEvent(OSH_EVENT e) {
    oshPulseEvent(e);
}

void OsShell::createMailbox(OSH_Mailbox& mb, int mailSize, int slots, const char* name) {
    oshCreateMailbox(mb, mailSize, slots, name);
}

void OsShell::createNamedMailbox(OSH_Mailbox& mb, int mailSize, int slots, const char* fallbackName,
                                 const char* name) {
    oshCreateNamedMailbox(mb, mailSize, slots, fallbackName, name);
}

bool OsShell::send(OSH_Mailbox mb, const void* mail) {
    return oshSendMail(mb, mail);
}

bool OsShell::sendUrgent(OSH_Mailbox mb, const void* mail) {
    return oshSendUrgentMail(mb, mail);
}

bool OsShell::sendTimeout(OSH_Mailbox mb, const void* mail, std::uint32_t ms) {
    return oshSendMailTimeout(mb, mail, ms);
}

bool OsShell::sendUrgentTimeout(OSH_Mailbox mb, const void* mail, std::uint32_t ms) {
    return oshSendUrgentMailTimeout(mb, mail, ms);
}

bool OsShell::trySend(OSH_Mailbox mb, const void* mail) {
    return oshTrySendMail(mb, mail);
}

bool OsShell::trySendUrgent(OSH_Mailbox mb, const void* mail) {
    return oshTrySendUrgentMail(mb, mail);
}

bool OsShell::receive(OSH_Mailbox mb, void* mail) {
    return oshReceiveMail(mb, mail);
}

bool OsShell::receiveTimeout(OSH_Mailbox mb, void* mail, std::uint32_t ms) {
    return oshReceiveMailTimeout(mb, mail, ms);
}

bool OsShell::tryReceive(OSH_Mailbox mb, void* mail) {
    return oshTryReceiveMail(mb, mail);
}

int OsShell::mailCount(OSH_Mailbox mb) {
    return oshMailCount(mb);
}

int OsShell::mailMaxCount(OSH_Mailbox mb) {
    return oshMailMaxCount(mb);
}

int OsShell::mailboxCapacity(OSH_Mailbox mb) {
    return oshMailboxCapacity(mb);
}

int OsShell::printMailboxes(ZEBText& out) {
    return oshPrintMailboxes(out);
}

int OsShell::mailboxesText(char* buffer, int capacity) {
    return oshMailboxesText(buffer, capacity);
}

bool OsShell::setMailboxSupervision(bool on) {
    return oshSetMailboxSupervision(on);
}

double OsShell::cpuLoad() {
    return oshCpuLoad();
}

void OsShell::printProcessList(ZEBText& out, bool tabs) {
    oshPrintProcessList(&out, tabs);
}

const char* OsShell::nodeName() {
    return oshNodeName();
}

void OsShell::taskStatisticsText(char* buffer, int capacity) {
    oshTaskStatisticsText(buffer, capacity);
}

void OsShell::stackLimits(int& a, int& b, int& c) {
    oshStackLimits(a, b, c);
}

bool OsShell::setQuiet(bool on) {
    return oshSetQuiet(on);
}

void OsShell::setProcessPriority(int index, int priority) {
    oshSetProcessPriority(index, priority);
}

void OsShell::setOwnPriority(int priority) {
    oshSetOwnPriority(priority);
}

void OsShell::setPriorityByName(const char* name, int priority) {
    oshSetPriorityByName(name, priority);
}

void OsShell::memoryStatus(OSH_MemoryStatus& out) {
    oshMemoryStatus(out);
}

double OsShell::idlePercent() {
    return oshIdlePercent();
}

void OsShell::printStackReport(ZEBText& out, bool tabs) {
    oshPrintStackReport(&out, tabs);
}

bool OsShell::startProgram(OSH_ProgramInfo& info, const char* path, const char* arguments, bool hidden) {
    return oshStartProgram(info, path, arguments, hidden);
}

bool OsShell::stopProgram(OSH_ProgramInfo& info) {
    return oshStopProgram(info);
}

const char* OsShell::processName(int index) {
    return oshProcessName(index);
}

int OsShell::ping(std::uint32_t address, int /*x*/) {
    return oshPing(address);
}

bool OsShell::dataDiskPresent() {
    return oshDataDiskPresent();
}

const char* OsShell::mainFolder() {
    return oshMainFolder();
}

const char* OsShell::slot1Folder() {
    return oshSlot1Folder();
}

const char* OsShell::slot2Folder() {
    return oshSlot2Folder();
}

const char* OsShell::dataFolder() {
    return oshDataFolder();
}

const char* OsShell::folderOf(int diskKind) {
    return oshFolderOf(diskKind);
}

void OsShell::clearCardInfo(OSH_CardInfo& out) {
    oshClearCardInfo(out);
}

void OsShell::cardLabel(char* out, int x) {
    oshCardLabel(out, x);
}

std::uint32_t OsShell::volumeSerialNumber(const wchar_t* rootPath) {
    return oshVolumeSerialNumber(rootPath);
}

bool OsShell::serialNumberText(int x, char* out) {
    return oshSerialNumberText(x, out);
}

void OsShell::initConsoleInput() {
    oshInitConsoleInput();
}

bool OsShell::readConsoleKey(OSH_ConsoleKey& out) {
    return oshReadConsoleKey(out);
}

std::uint32_t OsShell::currentThreadId() {
    return oshCurrentThreadId();
}

void OsShell::writeMarkerFile(int diskKind, const char* text) {
    oshWriteMarkerFile(diskKind, text);
}

} // namespace zeb::hw
