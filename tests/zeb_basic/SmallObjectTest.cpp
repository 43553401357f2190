#include "Base/ZEBBasic/Source/memory/SmallObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "Base/ZEBBasic/Source/NonBlockingWriteManager.h"
#include "Base/ZEBBasic/Source/ZEBMemoryPool.h"
#include "Base/ZEBBasic/Source/ZEBMutexBase.h"
#include "Base/ZEBBasic/Source/ZEBPoolMutex.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

using zeb::memory::SmallObject;
using zeb::memory::detail::BadBlockSizeException;

TEST(SmallObjectTest, ObjectsUpToFourBytesBelowTheBlockFit) {
    struct Case {
        std::size_t size;
        bool fits;
    };
    for (const Case& c : {Case{1, true}, Case{124, true}, Case{125, false}, Case{400, false}}) {
        if (c.fits) {
            void* p = SmallObject<128>::operator new(c.size);
            ASSERT_NE(nullptr, p);
            std::memset(p, 0xAB, c.size); // the whole object is usable
            SmallObject<128>::operator delete(p);
        } else {
            try {
                (void)SmallObject<128>::operator new(c.size);
                FAIL() << "size " << c.size << " accepted";
            } catch (const BadBlockSizeException& e) {
                EXPECT_EQ(c.size + 4, e.requestedSize());
                EXPECT_EQ(128u, e.blockSize());
                EXPECT_NE(nullptr, std::strstr(e.what(), "SmallObject: Requested "));
            }
        }
    }
    // The largest class: 4092 bytes fit, 4093 do not; 512 likewise.
    SmallObject<4096>::operator delete(SmallObject<4096>::operator new(4092));
    EXPECT_THROW((void)SmallObject<4096>::operator new(4093), std::bad_alloc);
    SmallObject<512>::operator delete(SmallObject<512>::operator new(508));
    EXPECT_THROW((void)SmallObject<512>::operator new(509), BadBlockSizeException);
}

TEST(SmallObjectTest, BadBlockSizeText) {
    BadBlockSizeException e(129, 128);
    EXPECT_STREQ("SmallObject: Requested 129 bytes, but max block size is 128 bytes.", e.what());
    EXPECT_STREQ("SmallObject: Failed allocate from pool.", zeb::memory::detail::ooops().what());
}

struct Payload : SmallObject<128> {
    explicit Payload(int v) : value(v) {}
    ~Payload() override { ++destroyed; }
    long double aligned = 0; // needs the strictest alignment
    int value;
    static std::atomic<int> destroyed;
};
std::atomic<int> Payload::destroyed{0};

TEST(SmallObjectTest, ObjectsAreAlignedDistinctAndReused) {
    std::set<void*> seen;
    std::vector<Payload*> objects;
    for (int i = 0; i < 100; ++i) { // more than the first chunk of 32 blocks
        auto* p = new Payload(i);
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t));
        EXPECT_TRUE(seen.insert(p).second);
        objects.push_back(p);
    }
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(i, objects[static_cast<std::size_t>(i)]->value);
    }
    const int before = Payload::destroyed;
    for (auto* p : objects) {
        delete p;
    }
    EXPECT_EQ(before + 100, Payload::destroyed);
    auto* again = new Payload(7);
    EXPECT_TRUE(seen.count(again) == 1); // a freed block came back
    delete again;
}

TEST(SmallObjectTest, ConcurrentNewAndDeleteFromManyThreads) {
    std::vector<std::thread> threads;
    std::atomic<int> bad{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &bad] {
            std::vector<Payload*> mine;
            for (int round = 0; round < 200; ++round) {
                for (int i = 0; i < 20; ++i) {
                    mine.push_back(new Payload(t * 1000 + i));
                }
                for (int i = 0; i < 20; ++i) {
                    if (mine[static_cast<std::size_t>(i)]->value != t * 1000 + i) {
                        ++bad;
                    }
                }
                for (auto* p : mine) {
                    delete p;
                }
                mine.clear();
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    EXPECT_EQ(0, bad);
}

// A pool that counts what passes through it.
class CountingPool : public zeb::memory::IMemoryPool {
public:
    void* allocate(std::size_t size) override {
        ++allocated;
        return m_inner.allocate(size);
    }
    void deallocate(void* block) override {
        ++released;
        m_inner.deallocate(block);
    }
    int allocated = 0;
    int released = 0;

private:
    zeb::memory::BoostMemoryPool<4096, zeb::thread::NoLock> m_inner;
};

struct Big : SmallObject<4096> {
    char data[1000] = {};
};

TEST(SmallObjectTest, AGivenPoolServesAndTakesBackItsBlock) {
    CountingPool pool;
    Big* b = new (&pool) Big();
    EXPECT_EQ(1, pool.allocated);
    delete b; // goes back to the pool it came from
    EXPECT_EQ(1, pool.released);
    Big* d = new (static_cast<zeb::memory::IMemoryPool*>(nullptr)) Big(); // the default pool
    delete d;
    EXPECT_EQ(1, pool.allocated);
}

// ---------------------------------------------------------------------------------------
// Variable-size pool

class CountingMutex : public zeb::ZEBMutexBase {
public:
    void lock() override { ++locks; }
    bool lockTimeout(int) override { return true; }
    void unlock() override { ++unlocks; }
    int locks = 0;
    int unlocks = 0;
};

TEST(ZEBMemoryPoolTest, SizeClasses) {
    const std::vector<std::pair<std::uint64_t, int>> cases{
        {1, 0},    {2, 1},     {3, 2},     {4, 2},     {5, 3},
        {600, 10}, {1000, 10}, {1024, 10}, {1025, 11}, {(1ull << 31) + 1, 32}};
    for (const auto& [size, sizeClass] : cases) {
        EXPECT_EQ(sizeClass, ZEBMemoryPool::sizeClassOf(size)) << size;
    }
}

TEST(ZEBMemoryPoolTest, ReleasedBuffersAreReusedByTheirClass) {
    zeb::test::AssertReportRecorder asserts;
    static CountingMutex mutex; // installed for the rest of the program
    installPoolMutex(&mutex);
    ZEBMemoryPool& pool = ZEBMemoryPool::instance();
    ZEBMemoryPoolHandle handle;
    pool.allocate(handle, 1000);
    EXPECT_EQ(10, handle.sizeClass());
    unsigned char* first = handle.buffer();
    first[1023] = 1; // the whole 1024 bytes are there
    pool.release(handle);
    EXPECT_TRUE(handle.isEmpty());
    ZEBMemoryPoolHandle other;
    pool.allocate(other, 600);
    EXPECT_EQ(first, other.buffer());
    pool.release(other);
    EXPECT_EQ(mutex.locks, mutex.unlocks);
    EXPECT_GE(mutex.locks, 4);
    EXPECT_EQ(0, asserts.count());

    // An empty handle's buffer is reported.
    EXPECT_EQ(nullptr, other.buffer());
    EXPECT_EQ(1, asserts.count());
    // Too large for any class: reported, class 0.
    ZEBMemoryPoolHandle huge;
    pool.allocate(huge, 1ull << 33);
    EXPECT_EQ(0, huge.sizeClass());
    EXPECT_EQ(2, asserts.count());
    pool.release(huge);

    // A second mutex is reported; none over an installed one is reported twice.
    CountingMutex* second = new CountingMutex();
    installPoolMutex(second);
    EXPECT_EQ(3, asserts.count());
    installPoolMutex(nullptr);
    EXPECT_EQ(5, asserts.count());
}

// ---------------------------------------------------------------------------------------
// Non-blocking write manager

TEST(NonBlockingWriteManagerTest, BuffersRotateAndReadersDetectOverwrites) {
    zeb::test::AssertReportRecorder asserts;
    NonBlockingWriteManager m(3);
    EXPECT_EQ(0, m.beginWrite());
    m.endWrite();
    const std::int32_t s = m.sequence();
    EXPECT_EQ(0, m.lastWritten(s));
    EXPECT_EQ(1, m.beginWrite());
    EXPECT_TRUE(m.isStillValid(s)); // buffer 0 untouched while 1 is written
    m.endWrite();
    EXPECT_EQ(2, m.beginWrite());
    m.endWrite();
    EXPECT_TRUE(m.isStillValid(s));
    EXPECT_EQ(0, m.beginWrite()); // buffer 0 again: the reader's copy may be torn
    EXPECT_FALSE(m.isStillValid(s));
    m.endWrite();
    EXPECT_EQ(0, asserts.count());

    EXPECT_EQ(1, m.beginWrite());
    m.beginWrite(); // without endWrite
    EXPECT_EQ(1, asserts.count());

    NonBlockingWriteManager tooFew(1);
    NonBlockingWriteManager tooMany(33);
    EXPECT_EQ(3, asserts.count());
    NonBlockingWriteManager wrap(2);
    EXPECT_EQ(0, wrap.wrapValue() % 4);
    EXPECT_EQ(1, wrap.lastWritten(0)); // before any write: counted from the wrap
}

} // namespace
