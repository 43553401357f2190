#include "Base/Hw/Posix/OsShell.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Base/Hw/Posix/Mailbox.h"
#include "Base/Hw/Posix/OsShellInternal.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"

extern char** environ;

namespace {

// ---------------------------------------------------------------------------------------
// Shell state

std::atomic<int> g_state{0}; // 0 none, 1 initialised, 2 processes created, 3 started
char g_nodeName[32] = "";
std::atomic<bool> g_quiet{false};
bool g_dataDisk = false;
char g_mainFolder[200] = "./";
char g_slot1Folder[200] = "./";
char g_slot2Folder[200] = "./";
char g_dataFolder[200] = "./";
OSH_DataDiskQuery g_dataDiskQuery = nullptr;
std::atomic<OSH_CrashMarkerWriter> g_crashMarkerWriter{nullptr};

struct StartBlock {
    OSH_ENTRY entry;
    void* argument;
    int index;
};

struct ProcessSlot {
    OSH_ProcessEntry entry{};
    pthread_t thread{};
    bool tidKnown = false;
    bool released = false;
    bool passed = false;
    int band = 0;
    StartBlock* block = nullptr;
};

ProcessSlot g_processes[OSH_MAX_PROCESSES];
int g_nextProcess = 1;
int g_startSequence = 0;

// The start gate: created threads wait here until oshStartAllProcesses lets them through.
// Never destroyed: threads that were never started still wait on it when the program
// ends, and destroying a condition variable with waiters blocks.
std::mutex& g_gateMutex = *new std::mutex();
std::condition_variable& g_gateCv = *new std::condition_variable();

constexpr auto kGateAck = std::chrono::seconds(5);
constexpr std::size_t kDefaultStack = 1024 * 1024;

bool isCreated(int index) {
    return index >= 1 && index < g_nextProcess;
}

// Nice value of a priority band. Lowering always works; raising needs privileges, and a
// refusal leaves the thread where it is.
int niceOfBand(int band) {
    switch (band) {
    case -2:
        return 10;
    case -1:
        return 5;
    case 0:
        return 0;
    case 1:
        return -5;
    default:
        return -10;
    }
}

void applyBand(std::uint32_t tid, int band) {
    if (tid != 0) {
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), niceOfBand(band));
    }
}

void* startRoutine(void* arg) {
    auto* block = static_cast<StartBlock*>(arg);
    ProcessSlot& slot = g_processes[block->index];
    {
        std::unique_lock<std::mutex> lock(g_gateMutex);
        slot.entry.threadId = oshCurrentThreadId();
        slot.tidKnown = true;
        g_gateCv.notify_all();
        g_gateCv.wait(lock, [&] { return slot.released; });
        slot.entry.startSequence = ++g_startSequence;
        slot.passed = true;
        g_gateCv.notify_all();
    }
    if (slot.entry.priority == 0) {
        slot.band = -1;
        applyBand(slot.entry.threadId, -1);
    }
    block->entry(block->argument);
    if (!g_quiet.load()) {
        zeb::consolePrintf("<<<<OSH>>>> Process:\"%s\" exits\n", slot.entry.name);
    }
    return nullptr;
}

std::string joinPath(const char* a, const char* b) {
    std::string s(a);
    if (!s.empty() && s.back() != '/') {
        s += '/';
    }
    s += b;
    return s;
}

// Creates the folder (an existing one is kept) and stores it with a trailing slash.
void prepareFolder(char (&target)[200], const std::string& path) {
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        ZEB_ASSERT_FORMAT("mkdir %s", path.c_str());
    }
    std::snprintf(target, sizeof target, "%s/", path.c_str());
}

void fatalSignalHandler(int sig) {
    const char* text = "Unknown";
    switch (sig) {
    case SIGSEGV:
    case SIGBUS:
        text = "AccViolation";
        break;
    case SIGFPE:
        text = "DivByZero";
        break;
    default:
        break;
    }
    static const char prefix[] = "<<<<OSH>>>> Fatal signal: ";
    (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
    (void)!write(STDERR_FILENO, text, std::strlen(text));
    (void)!write(STDERR_FILENO, "\n", 1);
    if (OSH_CrashMarkerWriter writer = g_crashMarkerWriter.load()) {
        writer();
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

namespace zeb::hw::detail {
std::recursive_mutex& shellLock() {
    static std::recursive_mutex* lock = new std::recursive_mutex();
    return *lock;
}
} // namespace zeb::hw::detail

using zeb::hw::detail::shellLock;

// -----------------------------------------------------------------------------------------
// Start-up and processes

int osShellInit(const char* nodeName, bool prepareFolders) {
    if (g_state.load() != 0) {
        ZEB_ASSERT_FAILED();
    }
    std::lock_guard<std::recursive_mutex> lock(shellLock());
    std::snprintf(g_nodeName, sizeof g_nodeName, "%s", nodeName != nullptr ? nodeName : "");
    if (prepareFolders) {
        char cwd[199];
        if (getcwd(cwd, sizeof cwd) == nullptr) {
            ZEB_ASSERT_FAILED();
            cwd[0] = '\0';
        }
        const std::string node = joinPath(cwd, g_nodeName);
        prepareFolder(g_mainFolder, node);
        prepareFolder(g_slot1Folder, joinPath(node.c_str(), "Slot1"));
        prepareFolder(g_slot2Folder, joinPath(node.c_str(), "Slot2"));
        if (g_dataDiskQuery != nullptr && g_dataDiskQuery()) {
            prepareFolder(g_dataFolder, joinPath(node.c_str(), "DataDisk"));
            g_dataDisk = true;
        }
    }
    g_state.store(1);
    return 1;
}

int oshCreateProcess(const char* name, OSH_ENTRY entry, int priority, int stackSize, void* argument) {
    std::lock_guard<std::recursive_mutex> lock(shellLock());
    if (g_state.load() == 0) {
        ZEB_ASSERT_FAILED();
    }
    if (g_nextProcess >= OSH_MAX_PROCESSES) {
        ZEB_ASSERT_FAILED();
        return 0;
    }
    if (name == nullptr) {
        name = "";
    }
    const int index = g_nextProcess++;
    ProcessSlot& slot = g_processes[index];
    slot = ProcessSlot{};
    if (std::strlen(name) > OSH_PROCESS_NAME_LENGTH) {
        ZEB_ASSERT_FORMAT("Process name to long:");
        ZEB_ASSERT_FORMAT("%s", name);
    }
    std::snprintf(slot.entry.name, sizeof slot.entry.name, "%.*s", OSH_PROCESS_NAME_LENGTH, name);
    slot.entry.priority = priority;
    slot.block = new StartBlock{entry, argument, index};

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    std::size_t stack = std::max<std::size_t>({kDefaultStack, static_cast<std::size_t>(PTHREAD_STACK_MIN),
                                               stackSize > 0 ? static_cast<std::size_t>(stackSize) : 0});
    pthread_attr_setstacksize(&attr, stack);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    const int rc = pthread_create(&slot.thread, &attr, startRoutine, slot.block);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        ZEB_ASSERT_FAILED();
    } else {
        // The thread reports its identifier before it waits at the gate.
        std::unique_lock<std::mutex> gate(g_gateMutex);
        if (!g_gateCv.wait_for(gate, kGateAck, [&] { return slot.tidKnown; })) {
            ZEB_ASSERT_FAILED();
        }
    }
    g_state.store(2);
    return index;
}

void oshStartAllProcesses() {
    std::lock_guard<std::recursive_mutex> lock(shellLock());
    g_state.store(3);
    if (!g_quiet.load()) {
        zeb::consolePrintf("Processes = %d, mailboxes = %d\n", g_nextProcess - 1, oshMailboxCount());
    }
    // One after the other: each thread is through the gate before the next is let go, so
    // the threads begin in creation order.
    for (int i = 1; i < g_nextProcess; ++i) {
        ProcessSlot& slot = g_processes[i];
        std::unique_lock<std::mutex> gate(g_gateMutex);
        if (slot.released || !slot.tidKnown) {
            continue;
        }
        slot.released = true;
        g_gateCv.notify_all();
        if (!g_gateCv.wait_for(gate, kGateAck, [&] { return slot.passed; })) {
            ZEB_ASSERT_FAILED();
        }
    }
}

int oshShellState() {
    return g_state.load();
}

bool oshSetQuiet(bool quiet) {
    g_quiet.store(quiet);
    return quiet;
}

const char* oshProcessName(int index) {
    if (!isCreated(index)) {
        return "NoName";
    }
    return g_processes[index].entry.name;
}

bool oshFindProcessByThreadId(std::uint32_t threadId, OSH_ProcessEntry& entry) {
    for (int i = 1; i < g_nextProcess; ++i) {
        if (g_processes[i].entry.threadId == threadId) {
            std::lock_guard<std::mutex> gate(g_gateMutex);
            entry = g_processes[i].entry;
            return true;
        }
    }
    return false;
}

bool oshProcessEntry(int index, OSH_ProcessEntry& entry) {
    if (!isCreated(index)) {
        return false;
    }
    std::lock_guard<std::mutex> gate(g_gateMutex);
    entry = g_processes[index].entry;
    return true;
}

int oshProcessCount() {
    return g_nextProcess - 1;
}

int oshPriorityBand(int priority) {
    if (priority < 10) {
        return -2;
    }
    if (priority <= 26) {
        return -1;
    }
    if (priority <= 38) {
        return 0;
    }
    if (priority <= 48) {
        return 1;
    }
    return 15;
}

int oshProcessPriorityBand(int index) {
    return isCreated(index) ? g_processes[index].band : 0;
}

void oshSetOwnPriority(int priority) {
    const int band = oshPriorityBand(priority);
    const std::uint32_t tid = oshCurrentThreadId();
    for (int i = 1; i < g_nextProcess; ++i) {
        if (g_processes[i].entry.threadId == tid) {
            g_processes[i].band = band;
        }
    }
    applyBand(tid, band);
}

void oshSetProcessPriority(int index, int priority) {
    if (!isCreated(index)) {
        return;
    }
    const int band = oshPriorityBand(priority);
    g_processes[index].band = band;
    applyBand(g_processes[index].entry.threadId, band);
}

void oshSetPriorityByName(const char* name, int priority) {
    if (name == nullptr) {
        return;
    }
    for (int i = 1; i < g_nextProcess; ++i) {
        if (std::strncmp(g_processes[i].entry.name, name, OSH_PROCESS_NAME_LENGTH) == 0) {
            oshSetProcessPriority(i, priority);
        }
    }
}

void oshSleep(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

const char* oshNodeName() {
    return g_nodeName;
}

std::uint32_t oshCurrentThreadId() {
    return static_cast<std::uint32_t>(syscall(SYS_gettid));
}

// -----------------------------------------------------------------------------------------
// Time

std::uint32_t oshTickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const std::uint64_t ms =
        static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

double oshPerfCounter() {
    timespec ts{};
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) {
        ZEB_ASSERT_FAILED();
    }
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

std::int32_t oshPerfCounterElapsedUs(const double* start) {
    if (start == nullptr) {
        ZEB_ASSERT_FAILED();
        return 0;
    }
    const double now = oshPerfCounter();
    // The counter runs in nanoseconds.
    return static_cast<std::int32_t>((now - *start) * 1000000.0 / 1e9);
}

double oshCpuLoad() {
    return 0.0;
}
double oshIdlePercent() {
    return 100.0;
}

// -----------------------------------------------------------------------------------------
// Faults

void oshInstallFaultTranslator() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction sa {};
        sa.sa_handler = fatalSignalHandler;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
            sigaction(sig, &sa, nullptr);
        }
    });
}

void oshSetCrashMarkerWriter(OSH_CrashMarkerWriter writer) {
    g_crashMarkerWriter.store(writer);
}

// -----------------------------------------------------------------------------------------
// Diagnostics

void oshProcessListText(char* buffer, int capacity, bool tabs) {
    if (buffer == nullptr || capacity <= 0) {
        return;
    }
    buffer[0] = '\0';
    std::string text;
    for (int i = 1; i < g_nextProcess; ++i) {
        char line[200];
        const OSH_ProcessEntry& e = g_processes[i].entry;
        std::snprintf(line, sizeof line,
                      tabs ? "%3d: Name:\t%s\tPriority:\t%ld\tId:\t%#X, %lu\n"
                           : "%3d: Name: %s Priority: %ld Id: %#X, %lu\n",
                      i, e.name, static_cast<long>(e.priority), e.threadId,
                      static_cast<unsigned long>(e.threadId));
        text += line;
    }
    std::snprintf(buffer, static_cast<std::size_t>(capacity), "%s", text.c_str());
}

void oshTaskStatisticsText(char* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return;
    }
    std::string text = "Name      MStack   TaskSw   CT%\n------------------------------\n";
    if (static_cast<int>(text.size()) >= capacity) {
        buffer[0] = '\0';
        return;
    }
    for (int i = 1; i < g_nextProcess; ++i) {
        char row[64];
        std::snprintf(row, sizeof row, "%.15s X 2000 100000 59.1 \n", g_processes[i].entry.name);
        if (static_cast<int>(text.size() + std::strlen(row)) >= capacity) {
            break;
        }
        text += row;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

void oshStackLimits(int& a, int& b, int& c) {
    a = 350;
    b = 350;
    c = 32;
}

void oshMemoryStatus(OSH_MemoryStatus& status) {
    auto clamp = [](unsigned long long v) {
        return static_cast<std::uint32_t>(std::min<unsigned long long>(v, UINT32_MAX));
    };
    struct sysinfo info {};
    status = OSH_MemoryStatus{};
    if (sysinfo(&info) != 0) {
        ZEB_ASSERT_FAILED();
        return;
    }
    const unsigned long long unit = info.mem_unit;
    const unsigned long long total = info.totalram * unit;
    const unsigned long long avail = info.freeram * unit;
    status.totalPhysical = clamp(total);
    status.availablePhysical = clamp(avail);
    // A 32-bit view of the address space, as the field widths allow.
    status.totalVirtual = UINT32_MAX;
    status.availableVirtual = UINT32_MAX;
    status.memoryLoad = total == 0 ? 0 : static_cast<std::uint32_t>((total - avail) * 100 / total);
    status.totalPhysical2 = status.totalPhysical;
    status.availablePhysical2 = status.availablePhysical;
}

// -----------------------------------------------------------------------------------------
// System services

bool oshPcPlatform() {
    return true;
}

std::uint32_t oshVolumeSerialNumber(const wchar_t* rootPath) {
    if (rootPath == nullptr) {
        return 0;
    }
    std::string path;
    for (const wchar_t* p = rootPath; *p != 0; ++p) {
        path += static_cast<char>(*p < 128 ? *p : '?');
    }
    struct statvfs st {};
    if (statvfs(path.c_str(), &st) != 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(st.f_fsid);
}

bool oshSerialNumberText(int /*unused*/, char* buffer) {
    if (buffer == nullptr) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    std::memcpy(buffer, "01234567890123456789", 21);
    return true;
}

void oshClearCardInfo(OSH_CardInfo& info) {
    info = OSH_CardInfo{};
}

void oshCardLabel(char* buffer, int /*unused*/) {
    if (buffer != nullptr) {
        buffer[0] = '\0';
    }
}

void oshInitConsoleInput() {}

bool oshReadConsoleKey(OSH_ConsoleKey& key) {
    unsigned char c = 0;
    const ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n != 1) {
        zeb::consolePrintf("error calling, ReadConsoleInput\n");
        return false;
    }
    key.isVirtualKey = 0;
    key.keyUp = 0;
    key.code = c;
    return true;
}

bool oshStartProgram(OSH_ProgramInfo& info, const char* application, const char* commandLine,
                     bool /*hidden*/) {
    // The command line is split at blanks and handed to the program itself; no shell reads
    // it, so its text cannot start other commands.
    std::vector<std::string> args;
    if (commandLine != nullptr) {
        std::string word;
        for (const char* p = commandLine;; ++p) {
            if (*p == '\0' || *p == ' ' || *p == '\t') {
                if (!word.empty()) {
                    args.push_back(word);
                    word.clear();
                }
                if (*p == '\0') {
                    break;
                }
            } else {
                word += *p;
            }
        }
    }
    std::string program = application != nullptr && *application != '\0' ? application : "";
    if (program.empty()) {
        if (args.empty()) {
            ZEB_ASSERT_FAILED();
            return false;
        }
        program = args.front();
    } else if (args.empty() || args.front() != program) {
        args.insert(args.begin(), program);
    }
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    info.processId = pid;
    info.threadId = pid;
    return true;
}

bool oshStopProgram(OSH_ProgramInfo& info) {
    bool ok = false;
    if (info.processId > 0 && kill(info.processId, SIGKILL) == 0) {
        int status = 0;
        (void)waitpid(info.processId, &status, 0);
        ok = true;
    } else {
        ZEB_ASSERT_FAILED();
    }
    info = OSH_ProgramInfo{};
    return ok;
}

int oshPing(std::uint32_t address) {
    const int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0) {
        return -1;
    }
    int ttl = 128;
    setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    icmphdr request{};
    request.type = ICMP_ECHO;
    request.un.echo.sequence = htons(1);
    const auto start = std::chrono::steady_clock::now();
    int result = -1;
    if (sendto(fd, &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
        static_cast<ssize_t>(sizeof request)) {
        const auto deadline = start + std::chrono::milliseconds(10000);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) {
                break;
            }
            pollfd pfd{fd, POLLIN, 0};
            if (poll(&pfd, 1, static_cast<int>(left)) <= 0) {
                break;
            }
            unsigned char reply[64];
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            const ssize_t n =
                recvfrom(fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
            if (n >= static_cast<ssize_t>(sizeof(icmphdr)) && from.sin_addr.s_addr == to.sin_addr.s_addr &&
                reinterpret_cast<icmphdr*>(reply)->type == ICMP_ECHOREPLY) {
                result = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now() - start)
                                              .count());
                break;
            }
        }
    }
    close(fd);
    return result;
}

const char* oshMainFolder() {
    return g_mainFolder;
}
const char* oshSlot1Folder() {
    return g_slot1Folder;
}
const char* oshSlot2Folder() {
    return g_slot2Folder;
}

const char* oshDataFolder() {
    if (!g_dataDisk) {
        ZEB_ASSERT_FAILED();
        return "";
    }
    return g_dataFolder;
}

bool oshDataDiskPresent() {
    return g_dataDisk;
}

const char* oshFolderOf(int diskKind) {
    switch (diskKind) {
    case OSH_DISK_MAIN:
        return oshMainFolder();
    case OSH_DISK_SLOT1:
        return oshSlot1Folder();
    case OSH_DISK_SLOT2:
        return oshSlot2Folder();
    case OSH_DISK_DATA:
        return oshDataFolder();
    default:
        return "";
    }
}

void oshWriteMarkerFile(int diskKind, const char* text) {
    if (diskKind == OSH_DISK_MAIN || diskKind < OSH_DISK_MAIN || diskKind > OSH_DISK_DATA) {
        ZEB_ASSERT_VALUE(diskKind);
        return;
    }
    if (diskKind == OSH_DISK_DATA && !g_dataDisk) {
        ZEB_ASSERT_FAILED();
        return;
    }
    if (text == nullptr) {
        ZEB_ASSERT_FAILED();
        return;
    }
    const std::string path = std::string(oshFolderOf(diskKind)) + text + ".txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        ZEB_ASSERT_FORMAT("%s", path.c_str());
        return;
    }
    std::fputs(text, f);
    std::fputs("\n\r", f);
    std::fclose(f);
}

void oshSetDataDiskQuery(OSH_DataDiskQuery query) {
    g_dataDiskQuery = query;
}

void oshResetForTest() {
    std::lock_guard<std::recursive_mutex> lock(shellLock());
    std::lock_guard<std::mutex> gate(g_gateMutex);
    g_state.store(0);
    // Threads still held at the gate keep their slots (they are never let through), and
    // numbering goes on behind them.
    int next = 1;
    for (int i = 1; i < OSH_MAX_PROCESSES; ++i) {
        ProcessSlot& slot = g_processes[i];
        if (slot.tidKnown && !slot.released) {
            next = i + 1;
            continue;
        }
        if (i >= next) {
            slot = ProcessSlot{};
        }
    }
    g_nextProcess = next;
    g_startSequence = 0;
    g_nodeName[0] = '\0';
    g_quiet.store(false);
    g_dataDisk = false;
    std::strcpy(g_mainFolder, "./");
    std::strcpy(g_slot1Folder, "./");
    std::strcpy(g_slot2Folder, "./");
    std::strcpy(g_dataFolder, "./");
    zeb::hw::detail::resetMailboxTable();
}
