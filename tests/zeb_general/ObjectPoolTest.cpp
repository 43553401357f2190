#include "Base/ZEBGeneral/Source/memory/ObjectPool.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Base/ZEBGeneral/Source/thread/OsEventPool.h"

namespace objectpooltest {

struct Item {
    int uses = 0;
    bool clean = true;
};

struct Counting {
    static int created;
    static int destroyed;
    static Item* create() {
        ++created;
        return new Item();
    }
    static void destroy(Item* item) {
        ++destroyed;
        delete item;
    }
};
int Counting::created = 0;
int Counting::destroyed = 0;

struct Cleaning {
    static void reset(Item* item) { item->clean = true; }
};

using Pool = zeb::memory::ObjectPool<Item, Counting, Cleaning, zeb::thread::CriticalSection>;

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override { Counting::created = Counting::destroyed = 0; }
};

TEST_F(ObjectPoolTest, HandsOutInitialItemsFirstAndGrowsToTheMaximum) {
    {
        Pool pool(3, 2);
        EXPECT_EQ(2, Counting::created);
        EXPECT_EQ(2u, pool.size());
        std::set<Item*> items{pool.acquire(), pool.acquire()};
        EXPECT_EQ(2u, items.size());
        EXPECT_EQ(2, Counting::created);
        items.insert(pool.acquire());
        EXPECT_EQ(3, Counting::created);
        EXPECT_EQ(3u, pool.size());
        EXPECT_EQ(3u, pool.checkedOutCount());

        try {
            pool.acquire();
            FAIL() << "no exception";
        } catch (const zeb::assert::AssertLessFailure<unsigned>& e) {
            EXPECT_EQ("size()", e.variableName());
            EXPECT_EQ(3u, e.value());
            EXPECT_EQ(3u, e.threshold());
        }
        // Exhaustion leaves the pool as it was.
        EXPECT_EQ(3u, pool.checkedOutCount());

        for (Item* item : items) {
            pool.release(item);
        }
        // The high-water mark stays; nothing is created again.
        EXPECT_EQ(3u, pool.size());
        EXPECT_EQ(0u, pool.checkedOutCount());
        EXPECT_EQ(1u, items.count(pool.acquire()));
        EXPECT_EQ(3, Counting::created);
        EXPECT_EQ(0, Counting::destroyed);
    }
    // Items die with the pool, through the creation policy.
    EXPECT_EQ(3, Counting::destroyed);
}

TEST_F(ObjectPoolTest, InitialSizeAboveMaximumIsRefused) {
    try {
        Pool pool(1, 2);
        FAIL() << "no exception";
    } catch (const zeb::assert::AssertLessEqualFailure<unsigned>& e) {
        EXPECT_EQ("initialSize", e.variableName());
    }
    EXPECT_EQ(Counting::created, Counting::destroyed);
    Pool exact(2, 2);
    EXPECT_EQ(2u, exact.size());
}

TEST_F(ObjectPoolTest, ReleaseResetsAndRefusesDoubleOrForeignItems) {
    Pool pool(4, 0);
    Item* item = pool.acquire();
    item->clean = false;
    pool.release(item);
    EXPECT_TRUE(item->clean);
    EXPECT_EQ(0u, pool.checkedOutCount());

    try {
        pool.release(item);
        FAIL() << "no exception";
    } catch (const zeb::exception::IllegalStateException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("The item is already checked in."));
    }
    Item stranger;
    try {
        pool.release(&stranger);
        FAIL() << "no exception";
    } catch (const zeb::exception::NoSuchElementException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("The item does not belong to this pool."));
    }
    EXPECT_THROW(pool.release(nullptr), zeb::exception::NoSuchElementException);
    EXPECT_EQ(1u, pool.size());
    EXPECT_EQ(0u, pool.checkedOutCount());
}

class Waiter : public zeb::memory::IObjectPoolWaiter {
public:
    void itemAvailable() override { ++told; }
    int told = 0;
};

TEST_F(ObjectPoolTest, WaitersAreToldOnceWhenAnItemComesBack) {
    Pool pool(1, 0);
    Item* item = pool.acquire();
    Waiter first;
    Waiter second;
    pool.addWaiter(&first);
    pool.addWaiter(&second);
    pool.release(item);
    EXPECT_EQ(1, first.told);
    EXPECT_EQ(1, second.told);
    pool.release(pool.acquire());
    EXPECT_EQ(1, first.told);
}

TEST(OsEventPoolTest, PoolOfEventsLimitsAndResets) {
    zeb::thread::OsEventPool pool(1000, 2);
    EXPECT_EQ(1000u, pool.maximumSize());
    EXPECT_EQ(2u, pool.size());
    std::vector<zeb::thread::IOsEvent*> events;
    for (int i = 0; i < 5; ++i) {
        events.push_back(pool.acquire());
    }
    EXPECT_EQ(5u, pool.size());
    EXPECT_EQ(5u, pool.checkedOutCount());

    zeb::thread::IOsEvent* event = events.back();
    events.pop_back();
    event->set();
    EXPECT_TRUE(event->poll());
    pool.release(event);
    EXPECT_THROW(pool.release(event), zeb::exception::IllegalStateException);

    // The event comes back reset: a wait on it does not return at once.
    zeb::thread::IOsEvent* again = pool.acquire();
    EXPECT_EQ(event, again);
    EXPECT_FALSE(again->poll());
    EXPECT_FALSE(again->waitTimeout(20));
    again->set();
    EXPECT_TRUE(again->waitTimeout(1000));
    pool.release(again);
    for (auto* e : events) {
        pool.release(e);
    }
    EXPECT_EQ(5u, pool.size());
    EXPECT_EQ(0u, pool.checkedOutCount());

    zeb::thread::OsEventPool small(1, 1);
    zeb::thread::IOsEvent* only = small.acquire();
    EXPECT_THROW(small.acquire(), zeb::assert::AssertLessFailure<unsigned>);
    EXPECT_THROW(small.release(events.front()), zeb::exception::NoSuchElementException);
    small.release(only);
    EXPECT_THROW(zeb::thread::OsEventPool(1, 2), zeb::assert::AssertLessEqualFailure<unsigned>);
}

TEST(OsEventPoolTest, SingletonIsSharedWithTheStatedLimits) {
    zeb::thread::IOsEventPool& pool = zeb::thread::SingletonOsEventPool::instance();
    EXPECT_EQ(&pool, &zeb::thread::SingletonOsEventPool::instance());
    EXPECT_EQ(1000u, pool.maximumSize());
    EXPECT_GE(pool.size(), 2u);
    {
        zeb::thread::PooledOsEvent scoped(pool);
        EXPECT_EQ(1u, pool.checkedOutCount());
        EXPECT_FALSE(scoped->poll());
    }
    EXPECT_EQ(0u, pool.checkedOutCount());
}

} // namespace objectpooltest
