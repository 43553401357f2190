#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "Base/Hw/Posix/DDNVRam.h"
#include "Base/Hw/Posix/ZEBMutex.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/Crc32.h"
#include "Base/ZEBBasic/Source/memory/BufferMemoryDevice.h"
#include "Base/ZEBGeneral/Source/memory/MultiSizeMemoryPool.h"
#include "Base/ZEBGeneral/Source/memory/NvRam.h"
#include "Base/ZEBGeneral/Source/memory/NvRamProxy.h"
#include "Base/ZEBGeneral/Source/memory/NvRamUpdater.h"
#include "Base/ZEBGeneral/Source/memory/Ram.h"
#include "Base/ZEBGeneral/Source/memory/ReservedNvRam.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/OsShellForTests.h"
#include "tests/support/TempFolder.h"

using namespace zeb::memory;

namespace {

// Records the update requests instead of queuing them; the staging pool is a real one.
class RecordingUpdater : public INvRamUpdater {
public:
    bool requestWrite(std::int32_t nvHandle, std::int32_t ramHandle) override {
        requests.push_back({nvHandle, ramHandle, 0, true});
        return true;
    }
    bool requestWriteElement(std::int32_t nvHandle, std::int32_t ramHandle, std::int32_t index) override {
        requests.push_back({nvHandle, ramHandle, index, false});
        return true;
    }
    IMemoryPool* memoryPool() override { return &pool; }

    std::vector<NvRamUpdaterMail> requests;
    MultiSizeMemoryPool pool{32, nullptr};
};

// A lock that knows its holder.
class OwnerMutex : public zeb::ZEBMutexBase {
public:
    void lock() override {
        m_mutex.lock();
        if (m_depth++ == 0) {
            m_owner = std::this_thread::get_id();
        }
    }
    bool lockTimeout(int) override {
        lock();
        return true;
    }
    void unlock() override {
        if (--m_depth == 0) {
            m_owner = std::thread::id();
        }
        m_mutex.unlock();
    }
    bool heldByMe() const { return m_owner == std::this_thread::get_id(); }

private:
    std::recursive_mutex m_mutex;
    int m_depth = 0;
    std::thread::id m_owner;
};

// Forwards to a store and notes whether a mutex was held during its reads and writes.
class ProbeMemory : public IMemory {
public:
    ProbeMemory(IMemory& inner, OwnerMutex& mutex) : m_inner(inner), m_mutex(mutex) {}
    bool read(int h, void* b) override {
        note(readUnlocked);
        return m_inner.read(h, b);
    }
    bool write(int h, const void* d) override {
        if (m_mutex.heldByMe()) {
            ++writesLocked;
        }
        return m_inner.write(h, d);
    }
    bool equals(int h, const void* d) override { return m_inner.equals(h, d); }
    bool equalsElement(int h, const void* d, int i) override { return m_inner.equalsElement(h, d, i); }
    int allocate(int s, int c, const void* d) override { return m_inner.allocate(s, c, d); }
    bool hasShape(int h, int s, int c) override { return m_inner.hasShape(h, s, c); }
    int sizeOf(int h) override { return m_inner.sizeOf(h); }
    int elementSize(int h) override { return m_inner.elementSize(h); }
    bool readElement(int h, void* b, int i) override {
        note(readUnlocked);
        return m_inner.readElement(h, b, i);
    }
    bool writeElement(int h, const void* d, int i) override {
        if (m_mutex.heldByMe()) {
            ++writesLocked;
        }
        return m_inner.writeElement(h, d, i);
    }
    bool clear() override { return m_inner.clear(); }
    bool isElementZero(int h, int i) override { return m_inner.isElementZero(h, i); }
    bool isZero(int h) override { return m_inner.isZero(h); }

    int readUnlocked = 0;
    int writesLocked = 0;

private:
    void note(int& unlocked) {
        if (!m_mutex.heldByMe()) {
            ++unlocked;
        }
    }
    IMemory& m_inner;
    OwnerMutex& m_mutex;
};

// Element 0 of an item of 32-bit elements.
std::int32_t readInt(IMemory& memory, int handle) {
    std::int32_t value = 0;
    memory.readElement(handle, &value, 0);
    return value;
}

// The whole NV-RAM stack over the node's file in a folder, with a running writer task.
// Never destroyed: the task runs for the rest of the process.
struct NvRamStack {
    explicit NvRamStack(const std::string& folder, const char* node)
        : driver(folder, node), nvRam(driver.device(0)), pool(32, &poolMutex),
          updater(new NvRamUpdater(&queue, &nvRam, &ram, &pool, nullptr, &proxyMutex)),
          proxy(&nvRam, &ram, updater, &proxyMutex, nvRamItemLimit()) {
        zeb::test::startCreatedThreads();
    }
    DDNVRam driver;
    NvRam nvRam;
    Ram ram;
    ZEBMutex proxyMutex{"NvRamProxy"};
    ZEBMutex poolMutex{"MultiSizeMemoryPool"};
    MultiSizeMemoryPool pool;
    NvRamUpdateQueue queue;
    NvRamUpdater* updater;
    NvRamProxy proxy;
};

} // namespace

TEST(NvRamProxyTest, OnlyChangedValuesReachTheUpdaterAndUnknownHandlesThrow) {
    zeb::test::AssertReportRecorder asserts;
    BufferMemoryDevice device(6, 4096, nullptr);
    NvRam nvRam(&device);
    Ram ram;
    RecordingUpdater updater;
    OwnerMutex mutex;
    NvRamProxy proxy(&nvRam, &ram, &updater, &mutex, 10);

    const int handle = proxy.allocate(4, 3, nullptr);
    ASSERT_EQ(0, handle);
    const std::int32_t values[3] = {1, 2, 3};
    EXPECT_TRUE(proxy.write(handle, values));
    EXPECT_TRUE(proxy.write(handle, values));
    ASSERT_EQ(1u, updater.requests.size()) << "the same value twice queues one request";
    EXPECT_TRUE(updater.requests[0].wholeItem);

    const std::int32_t same = 2;
    const std::int32_t other = 9;
    EXPECT_TRUE(proxy.writeElement(handle, &same, 1));
    EXPECT_EQ(1u, updater.requests.size());
    EXPECT_TRUE(proxy.writeElement(handle, &other, 1));
    ASSERT_EQ(2u, updater.requests.size());
    EXPECT_FALSE(updater.requests[1].wholeItem);
    EXPECT_EQ(1, updater.requests[1].elementIndex);

    // Reads come from the RAM copy; NV-RAM waits for the updater.
    std::int32_t probe[3] = {};
    ASSERT_TRUE(proxy.read(handle, probe));
    EXPECT_EQ(9, probe[1]);
    EXPECT_EQ(0, readInt(nvRam, 0));

    try {
        proxy.write(5, values);
        FAIL() << "no throw";
    } catch (const zeb::assert::AssertTrueFailure& failure) {
        EXPECT_EQ("item does not exist", failure.variableName());
    }
    EXPECT_THROW(proxy.writeElement(-1, &other, 0), zeb::assert::AssertTrueFailure);
    EXPECT_EQ(2u, updater.requests.size());
}

TEST(NvRamProxyTest, WriterCopiesTheRamValueUnderTheProxyLockAndWritesNvRamOutsideIt) {
    zeb::test::AssertReportRecorder asserts;
    BufferMemoryDevice device(6, 4096, nullptr);
    NvRam nvRam(&device);
    Ram ram;
    OwnerMutex mutex;
    ProbeMemory ramProbe(ram, mutex);
    ProbeMemory nvProbe(nvRam, mutex);
    RecordingUpdater recorder;
    NvRamProxy proxy(&nvProbe, &ramProbe, &recorder, &mutex, 10);
    const int handle = proxy.allocate(4, 2, nullptr);
    const std::int32_t values[2] = {11, 22};
    ASSERT_TRUE(proxy.write(handle, values));
    const std::int32_t element = 33;
    ASSERT_TRUE(proxy.writeElement(handle, &element, 1));
    ASSERT_EQ(2u, recorder.requests.size());

    // Serve the two requests on this thread, as the writer task does.
    // The task's thread outlives the test waiting on its queue: queue and pool stay too.
    zeb::test::ensureOsShell();
    auto* queue = new NvRamUpdateQueue();
    auto* pool = new MultiSizeMemoryPool(32, nullptr);
    auto* updater = new NvRamUpdater(queue, &nvProbe, &ramProbe, pool, nullptr, &mutex);
    ramProbe.readUnlocked = 0;
    nvProbe.writesLocked = 0;
    for (const NvRamUpdaterMail& mail : recorder.requests) {
        updater->serve(mail);
    }
    EXPECT_EQ(0, ramProbe.readUnlocked) << "a RAM value copied without the lock may be torn";
    EXPECT_EQ(0, nvProbe.writesLocked) << "the slow NV-RAM write must not block the proxy";
    std::int32_t stored[2] = {};
    ASSERT_TRUE(nvRam.read(0, stored));
    EXPECT_EQ(11, stored[0]);
    EXPECT_EQ(33, stored[1]);
    EXPECT_EQ(0, asserts.count());
}

TEST(NvRamProxyTest, ABurstOfWritesEndsWithTheLastValueInTheFile) {
    zeb::test::ensureOsShell();
    zeb::test::TempFolder folder("nvburst");
    auto* stack = new NvRamStack(folder.path(), "B");
    const int handle = stack->proxy.allocate(4, 1, nullptr);
    ASSERT_GE(handle, 0);
    for (std::int32_t value : {5, 6, 7}) {
        ASSERT_TRUE(stack->proxy.write(handle, &value));
    }
    ASSERT_TRUE(stack->updater->waitUntilIdle(5000));
    EXPECT_EQ(7, readInt(stack->nvRam, handle));
    EXPECT_EQ(3u, stack->updater->requestCount());
    // The stack stays: its writer task keeps waiting on the queue.
}

TEST(NvRamProxyTest, AValueSurvivesTheProcessBeingKilled) {
    zeb::test::ensureOsShell();
    zeb::test::TempFolder folder("nvkill");
    int done[2];
    ASSERT_EQ(0, pipe(done));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(done[0]);
        auto* stack = new NvRamStack(folder.path(), "K");
        const int first = stack->proxy.allocate(4, 1, nullptr);
        const int second = stack->proxy.allocate(8, 2, nullptr);
        const std::int32_t value = 123456;
        const double pair[2] = {1.5, -2.25};
        const bool ok = first >= 0 && second >= 0 && stack->proxy.write(first, &value) &&
                        stack->proxy.write(second, pair) && stack->updater->waitUntilIdle(5000);
        const char answer = ok ? 'y' : 'n';
        (void)!write(done[1], &answer, 1);
        for (;;) {
            pause();
        }
    }
    close(done[1]);
    pollfd waiting{done[0], POLLIN, 0};
    char answer = 0;
    const bool answered = poll(&waiting, 1, 10000) == 1 && read(done[0], &answer, 1) == 1;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(done[0]);
    ASSERT_TRUE(answered);
    ASSERT_EQ('y', answer);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The next start allocates the same items in the same order without initial data.
    zeb::test::AssertReportRecorder asserts;
    DDNVRam driver(folder.path(), "K");
    ASSERT_TRUE(driver.isMapped());
    NvRam nvRam(driver.device(0));
    Ram ram;
    RecordingUpdater updater;
    OwnerMutex mutex;
    NvRamProxy proxy(&nvRam, &ram, &updater, &mutex, 10);
    const int first = proxy.allocate(4, 1, nullptr);
    const int second = proxy.allocate(8, 2, nullptr);
    EXPECT_EQ(123456, readInt(proxy, first));
    double pair[2] = {};
    ASSERT_TRUE(proxy.read(second, pair));
    EXPECT_EQ(1.5, pair[0]);
    EXPECT_EQ(-2.25, pair[1]);
    EXPECT_EQ(0, asserts.count());
}

TEST(NvRamTest, AWriteCutShortIsCompletedFromTheJournalOnTheNextStart) {
    zeb::test::AssertReportRecorder asserts;
    BufferMemoryDevice device(6, 4096, nullptr);
    {
        NvRam nvRam(&device);
        const std::int32_t value = 1;
        ASSERT_EQ(0, nvRam.allocate(4, 1, &value));
    }
    // A crash after the staged bytes and the pending record, before the item itself.
    const std::int32_t staged = 77;
    ASSERT_TRUE(device.write(5, NvRam::kJournalSize, &staged, 4));
    unsigned char record[24] = {'J', 'R', 'N', 'L', 1, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 4, 0, 0, 0};
    const std::uint32_t crc = Crc32::of(&staged, 4);
    std::memcpy(record + 20, &crc, 4);
    ASSERT_TRUE(device.write(5, 0, record, 24));

    NvRam restarted(&device);
    ASSERT_EQ(0, restarted.allocate(4, 1, nullptr));
    EXPECT_EQ(77, readInt(restarted, 0));
    unsigned char after[24] = {};
    ASSERT_TRUE(restarted.readJournal(after));
    EXPECT_EQ(0, after[4]) << "the record is idle again";

    // A record whose staged bytes do not match its CRC is dropped.
    const std::int32_t torn = 99;
    ASSERT_TRUE(device.write(5, NvRam::kJournalSize, &torn, 4));
    ASSERT_TRUE(device.write(5, 0, record, 24));
    NvRam again(&device);
    ASSERT_EQ(0, again.allocate(4, 1, nullptr));
    EXPECT_EQ(77, readInt(again, 0));
    EXPECT_EQ(0, asserts.count());
}

TEST(NvRamTest, ItemsBeyondTheItemLimitOrTheDeviceAreRefused) {
    zeb::test::AssertReportRecorder asserts;
    EXPECT_EQ(500, nvRamItemLimit());
    BufferMemoryDevice device(3, 1024, nullptr);
    NvRam nvRam(&device);
    setNvRamItemLimit(3);
    EXPECT_EQ(0, nvRam.allocate(4, 1, nullptr));
    EXPECT_EQ(1, nvRam.allocate(4, 1, nullptr));
    EXPECT_EQ(2, nvRam.allocate(4, 1, nullptr));
    asserts.clear();
    EXPECT_EQ(-1, nvRam.allocate(4, 1, nullptr));
    EXPECT_EQ(1, asserts.count());
    setNvRamItemLimit(500);

    // Banks 0 and 1 take items, the last bank is the journal's.
    asserts.clear();
    EXPECT_EQ(3, nvRam.allocate(1000, 1, nullptr));
    EXPECT_EQ(-1, nvRam.allocate(1000, 1, nullptr));
    EXPECT_EQ(-1, nvRam.allocate(4, 2000, nullptr));
    EXPECT_EQ(2, asserts.count());
    EXPECT_EQ(4, nvRam.itemCount());
}

TEST(ReservedNvRamTest, ReservationsArePackedAndTheLimitsAreRefusedWithAnAssertion) {
    zeb::test::AssertReportRecorder asserts;
    BufferMemoryDevice device(1, 262144, nullptr);
    ReservedNvRamImple reserved(&device);
    const unsigned char initial[3] = {4, 5, 6};
    ASSERT_EQ(0, reserved.allocate(1, 3, initial));
    ASSERT_EQ(1, reserved.allocate(4, 2, nullptr));
    unsigned char probe[3] = {};
    ASSERT_TRUE(device.read(0, 0, probe, 3));
    EXPECT_EQ(6, probe[2]);
    const std::int32_t value = 0x01020304;
    ASSERT_TRUE(reserved.writeElement(1, &value, 1));
    std::int32_t raw = 0;
    ASSERT_TRUE(device.read(0, 3 + 4, &raw, 4));
    EXPECT_EQ(value, raw);
    EXPECT_TRUE(reserved.hasShape(1, 4, 2));
    EXPECT_TRUE(reserved.isElementZero(1, 0));
    EXPECT_FALSE(reserved.isZero(1));
    EXPECT_TRUE(reserved.isItemEqual(0, initial));

    // A reservation that would end beyond the bank reserves nothing.
    asserts.clear();
    EXPECT_EQ(-1, reserved.allocate(262144, 1, nullptr));
    EXPECT_EQ(1, asserts.count());
    EXPECT_EQ(2, reserved.allocate(1, 1, nullptr));

    for (int i = 3; i < ReservedNvRamImple::kMaxItems; ++i) {
        ASSERT_EQ(i, reserved.allocate(1, 1, nullptr));
    }
    asserts.clear();
    EXPECT_EQ(-1, reserved.allocate(1, 1, nullptr)) << "the 501st reservation";
    EXPECT_EQ(1, asserts.count());

    asserts.clear();
    EXPECT_FALSE(reserved.readElement(1, probe, 2));
    EXPECT_FALSE(reserved.read(500, probe));
    EXPECT_EQ(2, asserts.count());
    EXPECT_THROW(reserved.sizeOf(500), zeb::assert::AssertLessFailure<int>);
    EXPECT_THROW(reserved.elementSize(-1), zeb::assert::BaseException);
}

TEST(ReservedNvRamTest, WithoutADeviceNothingIsTouched) {
    zeb::test::AssertReportRecorder asserts;
    ReservedNvRamImple reserved(nullptr);
    EXPECT_TRUE(asserts.contains("Reserved NVRAM not supported"));
    EXPECT_EQ(-1, reserved.allocate(1, 1, nullptr));
    unsigned char probe = 0;
    EXPECT_FALSE(reserved.read(0, &probe));
    EXPECT_FALSE(reserved.clear());
}

TEST(MultiSizeMemoryPoolTest, BlocksComeInPowersOfTwoAndAreReused) {
    zeb::test::AssertReportRecorder asserts;
    ZEBMutex mutex("MultiSizeMemoryPool");
    MultiSizeMemoryPool pool(32, &mutex);
    EXPECT_EQ(3, pool.sizeClassOf(5));
    EXPECT_EQ(3, pool.sizeClassOf(8));
    EXPECT_EQ(4, pool.sizeClassOf(9));
    EXPECT_EQ(0, pool.sizeClassOf(1));
    void* block = pool.allocate(5);
    void* other = pool.allocate(8);
    EXPECT_NE(block, other);
    pool.free(block);
    EXPECT_EQ(block, pool.allocate(7)) << "the freed 8-byte block";
    pool.free(reinterpret_cast<void*>(0x1234)); // unknown: ignored
    EXPECT_EQ(0, asserts.count());
    EXPECT_EQ(0, pool.sizeClassOf((std::size_t{1} << 31) + 1));
    EXPECT_EQ(1, asserts.count());
}

TEST(NvRamTest, TheNodesRegistryHasAReservedDeviceOfAQuarterMebibyte) {
    zeb::test::ensureOsShell();
    zeb::test::TempFolder folder("nvreg");
    setNvRamFolder(folder.path().c_str());
    EXPECT_EQ(262144, reservedNvRamSize());
    EXPECT_EQ(nullptr, nvRamDevices()->device(2));
    EXPECT_TRUE(nvRamDriverExists());
}

TEST(NvRamProxyTest, ConcurrentWritersNeverLeaveAMixedValueInNvRam) {
    zeb::test::ensureOsShell();
    zeb::test::TempFolder folder("nvconc");
    auto* stack = new NvRamStack(folder.path(), "C");
    // Both elements always carry the same number: any other NV-RAM content is torn.
    const int handle = stack->proxy.allocate(4, 2, nullptr);
    ASSERT_GE(handle, 0);
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread sampler([&] {
        while (!stop.load()) {
            std::int32_t pair[2] = {};
            stack->nvRam.read(handle, pair);
            if (pair[0] != pair[1]) {
                ++torn;
            }
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w) {
        writers.emplace_back([&, w] {
            for (std::int32_t i = 1; i <= 300; ++i) {
                const std::int32_t pair[2] = {i * 2 + w, i * 2 + w};
                stack->proxy.write(handle, pair);
            }
        });
    }
    for (std::thread& t : writers) {
        t.join();
    }
    const bool idle = stack->updater->waitUntilIdle(10000);
    stop.store(true);
    sampler.join();
    ASSERT_TRUE(idle);
    EXPECT_EQ(0, torn.load());
    std::int32_t inRam[2] = {};
    std::int32_t inNv[2] = {};
    ASSERT_TRUE(stack->proxy.read(handle, inRam));
    ASSERT_TRUE(stack->nvRam.read(handle, inNv));
    EXPECT_EQ(inRam[0], inNv[0]);
    EXPECT_EQ(inRam[1], inNv[1]);
}
