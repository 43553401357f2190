#pragma once

// The lowest layer between the framework and the operating system: plain functions with
// the prefix osh over process-wide state. Framework code reaches them through the facade
// zeb::hw::OsShell; only that facade and the platform drivers call them directly.

#include <cstdint>

class ZEBText;
namespace zeb::time {
class TimeStamp;
}

// ---------------------------------------------------------------------------------------
// Handles. Each object is held by the caller in a one-word holder that the create
// function fills.
struct OshCriticalSectionObject;
struct OshMutexObject;
struct OshSemaphoreObject;
struct OshEventObject;
using OSH_CRITICAL_SECTION = OshCriticalSectionObject*;
using OSH_MUTEX = OshMutexObject*;
using OSH_SEMAPHORE = OshSemaphoreObject*;
using OSH_EVENT = OshEventObject*;

// Time-out value that waits for ever.
inline constexpr std::uint32_t OSH_INFINITE = 0xFFFFFFFFu;

// Entry function of a process: one untyped argument, no result.
using OSH_ENTRY = void (*)(void* argument);

inline constexpr int OSH_MAX_PROCESSES = 300; // entry 0 is never used
inline constexpr int OSH_PROCESS_NAME_LENGTH = 64;

// One entry of the process table.
struct OSH_ProcessEntry {
    char name[OSH_PROCESS_NAME_LENGTH + 1];
    std::int32_t priority;      // framework scale, as given at creation
    std::uint32_t threadId;     // kernel thread identifier
    std::int32_t startSequence; // 1 for the first thread let through the start gate, ...; 0 before
};

// Memory status: seven fields; the last two repeat the first two.
struct OSH_MemoryStatus {
    std::uint32_t totalPhysical;
    std::uint32_t availablePhysical;
    std::uint32_t totalVirtual;
    std::uint32_t availableVirtual;
    std::uint32_t memoryLoad; // percent
    std::uint32_t totalPhysical2;
    std::uint32_t availablePhysical2;
};

// One console key: a character, or a virtual key code when the key produced none.
struct OSH_ConsoleKey {
    std::int32_t isVirtualKey; // 0 character, 1 virtual key code
    std::int32_t keyUp;        // 1 released, 0 pressed
    std::uint16_t code;
};

// The started external program.
struct OSH_ProgramInfo {
    std::int32_t processId = 0; // 0 when none runs
    std::int32_t threadId = 0;
};

// Card information: the shell only zeroes it.
struct OSH_CardInfo {
    std::uint32_t fields[8];
};

// Disk kinds of the folder functions.
inline constexpr int OSH_DISK_MAIN = 1;
inline constexpr int OSH_DISK_SLOT1 = 2;
inline constexpr int OSH_DISK_SLOT2 = 3;
inline constexpr int OSH_DISK_DATA = 4;

// ---------------------------------------------------------------------------------------
// Start-up and processes

// Initialises the shell; a second call asserts. Returns non-zero on success.
int osShellInit(const char* nodeName, bool prepareFolders);
// Creates a process's thread held at the start gate and records it; returns the index
// (1..299), or 0 when the table is full. Stack size is a minimum.
int oshCreateProcess(const char* name, OSH_ENTRY entry, int priority, int stackSize, void* argument);
// Lets every created thread through the start gate, one after the other in index order.
void oshStartAllProcesses();
// 0 before osShellInit, 1 initialised, 2 after the first oshCreateProcess, 3 after
// oshStartAllProcesses: a process created in state 3 waits for the next start call.
int oshShellState();
bool oshSetQuiet(bool quiet);
// "NoName" for an index that is 0 or not a created process.
const char* oshProcessName(int index);
bool oshFindProcessByThreadId(std::uint32_t threadId, OSH_ProcessEntry& entry);
// A copy of a created process's entry; false for other indices.
bool oshProcessEntry(int index, OSH_ProcessEntry& entry);
// Number of created processes.
int oshProcessCount();
void oshSetOwnPriority(int priority);
void oshSetProcessPriority(int index, int priority);
void oshSetPriorityByName(const char* name, int priority);
// The thread priority band of a framework priority: -2 lowest, -1 below normal, 0 normal,
// 1 above normal, 15 time critical.
int oshPriorityBand(int priority);
// The band last applied to a process (0 until one was set).
int oshProcessPriorityBand(int index);
void oshSleep(std::uint32_t ms);
const char* oshNodeName();
// The calling thread's kernel identifier.
std::uint32_t oshCurrentThreadId();

// ---------------------------------------------------------------------------------------
// Time

// Milliseconds from a monotonic clock, wrapping at 2^32.
std::uint32_t oshTickCount();
// The current high-resolution counter value.
double oshPerfCounter();
// Microseconds since a value of oshPerfCounter, truncated to 32 bits.
std::int32_t oshPerfCounterElapsedUs(const double* start);
// Ticks since the time-stamp base, ticks per second and the base calendar seconds.
void oshTimeStamp(zeb::time::TimeStamp& out);
double oshCpuLoad();
double oshIdlePercent();

// ---------------------------------------------------------------------------------------
// Synchronisation. Mutexes and critical sections may be taken again by their holder.

void oshCreateMutex(OSH_MUTEX& mutex);
void oshCreateNamedMutex(OSH_MUTEX& mutex, const char* name); // name not used
int oshWaitMutex(OSH_MUTEX mutex);                            // 0 when taken
bool oshWaitMutexTimeout(OSH_MUTEX mutex, std::uint32_t ms);
void oshReleaseMutex(OSH_MUTEX mutex);

void oshCreateSemaphore(OSH_SEMAPHORE& semaphore, int initialCount);
void oshCreateNamedSemaphore(OSH_SEMAPHORE& semaphore, int initialCount, const char* name);
int oshWaitSemaphore(OSH_SEMAPHORE semaphore);
bool oshWaitSemaphoreTimeout(OSH_SEMAPHORE semaphore, std::uint32_t ms);
void oshReleaseSemaphore(OSH_SEMAPHORE semaphore);

void oshCreateCriticalSection(OSH_CRITICAL_SECTION& cs);
void oshDeleteCriticalSection(OSH_CRITICAL_SECTION& cs);
void oshEnterCriticalSection(OSH_CRITICAL_SECTION cs);
void oshLeaveCriticalSection(OSH_CRITICAL_SECTION cs);

// Manual-reset events, initially clear: a waiter does not reset the event.
void oshCreateEvent(OSH_EVENT& event);
void oshCreateNamedEvent(OSH_EVENT& event, const char* name); // name not used
int oshWaitEvent(OSH_EVENT event);
bool oshWaitEventTimeout(OSH_EVENT event, std::uint32_t ms);
bool oshPollEvent(OSH_EVENT event);
void oshSetEvent(OSH_EVENT event);
void oshResetEvent(OSH_EVENT event);
// Releases the threads waiting now and leaves the event clear.
void oshPulseEvent(OSH_EVENT event);

// ---------------------------------------------------------------------------------------
// Faults

// A fatal signal in any thread writes the crash marker and ends the program: a hardware
// fault cannot be turned into an exception safely here. Installs the handlers once.
void oshInstallFaultTranslator();
// The routine that writes the crash marker (none: only the message is printed).
using OSH_CrashMarkerWriter = void (*)();
void oshSetCrashMarkerWriter(OSH_CrashMarkerWriter writer);

// ---------------------------------------------------------------------------------------
// Diagnostics

void oshPrintProcessList(ZEBText* out, bool tabs);
void oshPrintStackReport(ZEBText* out, bool tabs);
void oshTaskStatisticsText(char* buffer, int capacity);
void oshStackLimits(int& a, int& b, int& c);
void oshMemoryStatus(OSH_MemoryStatus& status);
// The list lines as oshPrintProcessList writes them, each ending in "\n".
void oshProcessListText(char* buffer, int capacity, bool tabs);

// ---------------------------------------------------------------------------------------
// System services

bool oshPcPlatform();
std::uint32_t oshVolumeSerialNumber(const wchar_t* rootPath);
bool oshSerialNumberText(int unused, char* buffer);
void oshClearCardInfo(OSH_CardInfo& info);
void oshCardLabel(char* buffer, int unused);
void oshInitConsoleInput();
bool oshReadConsoleKey(OSH_ConsoleKey& key);
bool oshStartProgram(OSH_ProgramInfo& info, const char* application, const char* commandLine, bool hidden);
bool oshStopProgram(OSH_ProgramInfo& info);
// Round-trip time in ms, or -1.
int oshPing(std::uint32_t address);
const char* oshMainFolder();
const char* oshSlot1Folder();
const char* oshSlot2Folder();
const char* oshDataFolder();
bool oshDataDiskPresent();
const char* oshFolderOf(int diskKind);
void oshWriteMarkerFile(int diskKind, const char* text);

// Decides whether the node has a data disk when folders are prepared (the module hardware
// description answers it); none: no data disk.
using OSH_DataDiskQuery = bool (*)();
void oshSetDataDiskQuery(OSH_DataDiskQuery query);

// Test support: forgets the whole shell state (processes must have ended).
void oshResetForTest();
