#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Base/ZEBGeneral/Source/activecxt/ACEventService.h"
#include "Base/ZEBGeneral/Source/datapoint/EventDatapointServerProxy.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/ValueDatapoint.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "tests/zeb_general/ContextThreadSupport.h"

using namespace zeb::datapoint;
using ctxtest::kBound;
using ctxtest::ThreadedEventService;

namespace {

// A real server holding one local datapoint per name (long and text kinds only).
class LocalServer : public IDatapointServer {
public:
    bool supportsGroup(const GroupConfig&) const override { return false; }
    bool supports(const DatapointConfig&) const override { return true; }
    LongDatapoint* getLong(const DatapointConfig& c) override {
        if (c.getName() == ZEBString("none")) {
            return nullptr;
        }
        auto& p = longs[c.getKey().getName()];
        if (!p) {
            p = std::make_unique<detail::LocalLongDatapoint>(c);
        }
        return p.get();
    }
    FloatDatapoint* getFloat(const DatapointConfig&) override { return nullptr; }
    BoolDatapoint* getBool(const DatapointConfig&) override { return nullptr; }
    StringDatapoint* getString(const DatapointConfig& c) override {
        auto& p = strings[c.getKey().getName()];
        if (!p) {
            p = std::make_unique<detail::LocalStringDatapoint>(c);
        }
        return p.get();
    }
    StringUCDatapoint* getStringUC(const DatapointConfig&) override { return nullptr; }
    WordDatapoint* getWord(const DatapointConfig&) override { return nullptr; }
    DWordDatapoint* getDWord(const DatapointConfig&) override { return nullptr; }
    DoubleDatapoint* getDouble(const DatapointConfig&) override { return nullptr; }
    LongVectorDatapoint* getLongVector(const VectorDatapointConfig&) override { return nullptr; }
    FloatVectorDatapoint* getFloatVector(const VectorDatapointConfig&) override { return nullptr; }
    BoolVectorDatapoint* getBoolVector(const VectorDatapointConfig&) override { return nullptr; }
    WordVectorDatapoint* getWordVector(const VectorDatapointConfig&) override { return nullptr; }
    DWordVectorDatapoint* getDWordVector(const VectorDatapointConfig&) override { return nullptr; }
    DoubleVectorDatapoint* getDoubleVector(const VectorDatapointConfig&) override { return nullptr; }
    IGroup* getGroup(const GroupConfig&) override { return nullptr; }

    std::map<std::string, std::unique_ptr<detail::LocalLongDatapoint>> longs;
    std::map<std::string, std::unique_ptr<detail::LocalStringDatapoint>> strings;
};

// Records where and with which value each notification came.
class ThreadRecorder : public IDatapointSubscriber {
public:
    explicit ThreadRecorder(ThreadedEventService& context) : m_context(context) {}
    void notify(Datapoint& d) override {
        std::lock_guard<std::mutex> lock(m_lock);
        values.push_back(static_cast<LongDatapoint&>(d).get());
        inContext.push_back(m_context.isContextThread());
        m_changed.notify_all();
    }
    bool waitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, kBound, [&] { return values.size() >= count; });
    }
    std::size_t count() {
        std::lock_guard<std::mutex> lock(m_lock);
        return values.size();
    }

    std::vector<std::int32_t> values;
    std::vector<bool> inContext;

private:
    ThreadedEventService& m_context;
    std::mutex m_lock;
    std::condition_variable m_changed;
};

DatapointConfig named(const char* name) {
    return DatapointConfig(ZEBString(name));
}

std::string nullName(const std::function<void()>& f) {
    try {
        f();
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        return e.variableName();
    }
    return "<nothing thrown>";
}

} // namespace

TEST(EventDatapointServerProxy, AForeignChangeIsToldInTheSubscribersContextAnInnerOneAtOnce) {
    LocalServer real;
    ThreadedEventService context;
    auto proxy = createEventDatapointServerProxy(&real, &context);
    LongDatapoint* point = proxy->getLong(named("speed"));
    ASSERT_NE(point, nullptr);
    ASSERT_NE(point, real.getLong(named("speed"))) << "subscribers get a proxy, not the real datapoint";
    EXPECT_EQ(proxy->getLong(named("speed")), point);
    ThreadRecorder subscriber(context);
    point->subscribe(DatapointSubscription(&subscriber, false, true));

    // From a thread of its own (neither this test's nor the context's).
    std::thread([&] { real.getLong(named("speed"))->set(3); }).join();
    ASSERT_TRUE(subscriber.waitFor(1));
    EXPECT_EQ(subscriber.values, std::vector<std::int32_t>({3}));
    EXPECT_EQ(subscriber.inContext, std::vector<bool>({true}));

    // Inside the context: told before set returns.
    std::size_t countRightAfterSet = 0;
    ASSERT_TRUE(context.runAndWait([&] {
        real.getLong(named("speed"))->set(4);
        countRightAfterSet = subscriber.count();
    }));
    EXPECT_EQ(countRightAfterSet, 2u);
    EXPECT_EQ(subscriber.inContext, std::vector<bool>({true, true}));

    // A foreign change is not told on the changing thread: hold the context and look.
    std::promise<void> release;
    std::promise<void> entered;
    context.dispatch(zeb::events::EventPtr(new ctxtest::CallEvent(&context, [&] {
        entered.set_value();
        release.get_future().wait_for(kBound);
    })));
    ASSERT_EQ(entered.get_future().wait_for(kBound), std::future_status::ready);
    real.getLong(named("speed"))->set(5);
    EXPECT_EQ(subscriber.count(), 2u);
    release.set_value();
    ASSERT_TRUE(subscriber.waitFor(3));
    EXPECT_EQ(subscriber.values.back(), 5);

    point->unsubscribe(&subscriber);
    EXPECT_EQ(real.longs["speed"]->getSubscriberCount(), 0u) << "the last subscriber took the relay off";
}

TEST(EventDatapointServerProxy, ACommandStillQueuedWhenTheProxyGoesDoesNothing) {
    LocalServer real;
    ThreadedEventService context;
    auto proxy = createEventDatapointServerProxy(&real, &context);
    ThreadRecorder subscriber(context);
    proxy->getLong(named("level"))->subscribe(DatapointSubscription(&subscriber, false, true));

    std::promise<void> release;
    std::promise<void> entered;
    context.dispatch(zeb::events::EventPtr(new ctxtest::CallEvent(&context, [&] {
        entered.set_value();
        release.get_future().wait_for(kBound);
    })));
    ASSERT_EQ(entered.get_future().wait_for(kBound), std::future_status::ready);
    real.getLong(named("level"))->set(8); // queued behind the held event
    proxy.reset();
    release.set_value();
    ASSERT_TRUE(context.runAndWait([] {}));
    EXPECT_EQ(subscriber.count(), 0u);
}

TEST(EventDatapointServerProxy, FactoryChecksItsArgumentsAndPassesTheRestThrough) {
    LocalServer real;
    ThreadedEventService context;
    EXPECT_EQ(nullName([&] { createEventDatapointServerProxy(nullptr, &context); }), "pRealServer");
    EXPECT_EQ(nullName([&] { createEventDatapointServerProxy(&real, nullptr); }), "pEventService");

    auto proxy = createEventDatapointServerProxy(&real, &context);
    EXPECT_EQ(proxy->getLong(named("none")), nullptr);
    EXPECT_EQ(proxy->getFloat(named("x")), nullptr);
    EXPECT_TRUE(proxy->supports(named("x")));
    EXPECT_FALSE(proxy->supportsGroup(GroupConfig(ZEBString("g"))));

    StringDatapoint* text = proxy->getString(named("status"));
    ASSERT_NE(text, nullptr);
    text->set(ZEBString("running"));
    EXPECT_EQ(real.getString(named("status"))->get(), ZEBString("running"))
        << "writes reach the real datapoint";
    EXPECT_EQ(text->get(), ZEBString("running"));
    EXPECT_EQ(text->getConfig().getKey(), named("status").getKey());
}

namespace {

// A context's event service served by a worker thread of its own. The service does not run
// command events by itself yet, so the context registers the handler that does.
class WorkerContext : private zeb::events::EventHandler<zeb::util::TypeList<zeb::events::CommandEvent>>,
                      private zeb::thread::IThread {
public:
    WorkerContext() {
        service.setThread(this);
        service.addHandler(static_cast<zeb::events::IEventHandler*>(this));
        m_worker = std::thread([this] {
            m_id.store(std::this_thread::get_id());
            service.runLoop();
        });
    }
    ~WorkerContext() override {
        service.stop(5000);
        m_worker.join();
        service.removeHandler(static_cast<zeb::events::IEventHandler*>(this));
    }
    bool isWorker() const { return std::this_thread::get_id() == m_id.load(); }

    zeb::activecxt::ACEventService service;

private:
    void handle(const zeb::events::CommandEvent& event) override { event.executeCommand(); }
    ZEBString getName() const override { return ZEBString("Worker"); }
    bool isCurrentThread() const override { return isWorker(); }
    void setPriority(int) override {}
    int getPriority() const override { return 0; }

    std::atomic<std::thread::id> m_id{};
    std::thread m_worker;
};

class WorkerRecorder : public IDatapointSubscriber {
public:
    explicit WorkerRecorder(WorkerContext& context) : m_context(context) {}
    void notify(Datapoint& d) override {
        std::lock_guard<std::mutex> lock(m_lock);
        seen.emplace_back(static_cast<LongDatapoint&>(d).get(), m_context.isWorker());
        m_changed.notify_all();
    }
    bool waitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, kBound, [&] { return seen.size() >= count; });
    }
    std::vector<std::pair<std::int32_t, bool>> seen;

private:
    WorkerContext& m_context;
    std::mutex m_lock;
    std::condition_variable m_changed;
};

} // namespace

TEST(EventDatapointServerProxy, ChangesFromOtherThreadsAreToldInARealWorkerContext) {
    LocalServer real;
    WorkerContext context;
    auto proxy = createEventDatapointServerProxy(&real, &context.service);
    WorkerRecorder subscriber(context);
    proxy->getLong(named("depth"))->subscribe(DatapointSubscription(&subscriber, false, true));

    LongDatapoint* source = real.getLong(named("depth"));
    source->set(1);
    std::thread([&] { source->set(2); }).join();
    ASSERT_TRUE(subscriber.waitFor(2));
    // Each notice reads the value when it is told, so both may show the last one.
    EXPECT_EQ(subscriber.seen.back(), std::make_pair(2, true));
    EXPECT_TRUE(subscriber.seen.front().second);
    proxy->getLong(named("depth"))->unsubscribe(&subscriber);
}
