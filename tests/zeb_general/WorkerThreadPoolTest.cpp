#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/memory/ObjectPool.h"
#include "Base/ZEBGeneral/Source/thread/WorkerThreadPool.h"
#include "ThreadTestSupport.h"
#include "ZebGeneralTestSupport.h"

using zeb::thread::IWorkerThread;
using zeb::thread::WorkerThreadPool;

namespace {

struct WorkerThreadPoolTest : ::testing::Test {
    void SetUp() override { prepareNode(); }
};

// Checks one thread out of the pool at each notification and logs it.
class TakingListener : public zeb::memory::IObjectPoolListener {
public:
    TakingListener(std::string name, WorkerThreadPool& pool, std::vector<std::string>& log)
        : m_name(std::move(name)), m_pool(pool), m_log(log) {}
    void onItemCheckedIn() override {
        taken.push_back(m_pool.checkOut());
        m_log.push_back(m_name);
    }
    std::vector<IWorkerThread*> taken;

private:
    std::string m_name;
    WorkerThreadPool& m_pool;
    std::vector<std::string>& m_log;
};

} // namespace

TEST_F(WorkerThreadPoolTest, SingleThreadPoolLendsOneThreadAtATime) {
    WorkerThreadPool pool(1, 1);
    EXPECT_EQ(pool.getSize(), 1u);
    IWorkerThread* first = pool.checkOut();
    EXPECT_EQ(pool.getCheckedOutCount(), 1u);
    try {
        pool.checkOut();
        FAIL() << "no exception";
    } catch (const zeb::assert::AssertLessFailure<unsigned>& e) {
        EXPECT_EQ(e.variableName(), "size()");
    }
    pool.checkIn(first);
    EXPECT_EQ(pool.checkOut(), first);
}

TEST_F(WorkerThreadPoolTest, GrowsOnDemandUpToTheMaximumAndNeverShrinks) {
    WorkerThreadPool pool(3, 1);
    EXPECT_EQ(pool.getMaxSize(), 3u);
    std::vector<IWorkerThread*> out;
    for (unsigned expected : {1u, 2u, 3u}) {
        out.push_back(pool.checkOut());
        EXPECT_EQ(pool.getSize(), expected);
    }
    EXPECT_THROW(pool.checkOut(), zeb::assert::AssertionFailure);
    for (IWorkerThread* t : out) {
        pool.checkIn(t);
    }
    EXPECT_EQ(pool.getSize(), 3u);
    EXPECT_EQ(pool.getCheckedOutCount(), 0u);
    // Oldest check-in first: the threads are used in turn.
    EXPECT_EQ(pool.checkOut(), out[0]);
    EXPECT_EQ(pool.checkOut(), out[1]);

    EXPECT_THROW(WorkerThreadPool(2, 3), zeb::assert::AssertionFailure);
}

TEST_F(WorkerThreadPoolTest, WrongCheckInsAreRefusedAndChangeNothing) {
    WorkerThreadPool pool(2, 2);
    WorkerThreadPool other(1, 1);
    IWorkerThread* t = pool.checkOut();
    pool.checkIn(t);
    try {
        pool.checkIn(t);
        FAIL() << "no exception";
    } catch (const zeb::exception::IllegalStateException& e) {
        EXPECT_STREQ(e.message(), "The item is already checked in.");
    }
    IWorkerThread* foreign = other.checkOut();
    try {
        pool.checkIn(foreign);
        FAIL() << "no exception";
    } catch (const zeb::exception::NoSuchElementException& e) {
        EXPECT_STREQ(e.message(), "The item does not belong to this pool.");
    }
    EXPECT_EQ(pool.getCheckedOutCount(), 0u);
    EXPECT_EQ(pool.getSize(), 2u);
}

TEST_F(WorkerThreadPoolTest, ListenersAreServedInTurn) {
    WorkerThreadPool pool(2, 2);
    std::vector<std::string> log;
    TakingListener a("A", pool, log), b("B", pool, log);
    IWorkerThread* t1 = pool.checkOut();
    IWorkerThread* t2 = pool.checkOut();

    pool.checkIn(t1); // no listeners yet: only moved back
    EXPECT_EQ(pool.getCheckedOutCount(), 1u);
    IWorkerThread* again = pool.checkOut();

    pool.addListener(&a);
    pool.addListener(&b);
    // One thread back, two waiting: A is served and goes behind B.
    pool.checkIn(again);
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
    // The next one serves B first.
    pool.checkIn(t2);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));

    // Two threads free at a check in: both listeners are served, the order stays.
    pool.removeListener(&a);
    pool.removeListener(&b);
    pool.removeListener(&b); // absent: nothing happens
    pool.checkIn(a.taken[0]);
    pool.addListener(&a);
    pool.addListener(&b);
    pool.checkIn(b.taken[0]);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A", "B"}));
    EXPECT_EQ(pool.getCheckedOutCount(), 2u);
}

TEST_F(WorkerThreadPoolTest, PooledThreadsRunJobs) {
    WorkerThreadPool pool(1, 1);
    IWorkerThread* worker = pool.checkOut();
    oshStartAllProcesses();
    threadtest::CompletionRecorder completions;
    threadtest::FunctionRunnable job([] {});
    worker->execute(&job, &completions);
    ASSERT_TRUE(completions.waitForCount(1));
    EXPECT_EQ(worker->getName(), ZEBString("NoName"));
    EXPECT_EQ(worker->getPriority(), 5);
    pool.checkIn(worker);
}
