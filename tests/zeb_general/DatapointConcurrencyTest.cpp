#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "Base/ZEBGeneral/Source/datapoint/DatapointProxy.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/ValueDatapoint.h"

namespace {

using namespace zeb::datapoint;

class CountingSubscriber : public IDatapointSubscriber {
public:
    void notify(Datapoint&) override { count.fetch_add(1); }
    std::atomic<int> count{0};
};

// Setters on several threads while others keep subscribing and unsubscribing: a subscriber
// that stays all along hears every change exactly once, nothing deadlocks, and the churning
// subscribers end up off the list.
template <class Target>
void runChurn(Target& target, detail::LocalLongDatapoint& real, std::size_t remainingAtReal) {
    constexpr int kSetters = 4;
    constexpr int kSetsEach = 20000;
    constexpr int kChurners = 3;

    CountingSubscriber steady;
    target.subscribe(DatapointSubscription(&steady, false, true));

    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    std::atomic<bool> settersDone{false};
    std::vector<std::future<void>> setters;
    std::vector<std::future<void>> churners;
    std::vector<CountingSubscriber> churning(kChurners);
    for (int t = 0; t < kSetters; ++t) {
        setters.push_back(std::async(std::launch::async, [&, t] {
            start.wait();
            for (int i = 0; i < kSetsEach; ++i) {
                real.set(t * kSetsEach + i);
            }
        }));
    }
    for (int t = 0; t < kChurners; ++t) {
        churners.push_back(std::async(std::launch::async, [&, t] {
            start.wait();
            while (!settersDone.load()) {
                target.subscribe(DatapointSubscription(&churning[static_cast<std::size_t>(t)], false, true));
                target.unsubscribe(&churning[static_cast<std::size_t>(t)]);
            }
        }));
    }
    go.set_value();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (auto& f : setters) {
        ASSERT_EQ(f.wait_until(deadline), std::future_status::ready) << "setters stuck";
    }
    settersDone = true;
    for (auto& f : churners) {
        ASSERT_EQ(f.wait_until(deadline), std::future_status::ready) << "churners stuck";
    }
    EXPECT_EQ(steady.count.load(), kSetters * kSetsEach);
    target.unsubscribe(&steady);
    EXPECT_EQ(real.getSubscriberCount(), remainingAtReal);
    const int before = steady.count.load();
    real.set(-1);
    EXPECT_EQ(steady.count.load(), before);
}

TEST(DatapointConcurrency, SettersAndSubscribersOnManyThreads) {
    detail::LocalLongDatapoint real(DatapointConfig("Feed"));
    runChurn(real, real, 0u);
}

TEST(DatapointConcurrency, ProxyFollowsItsFirstAndLastSubscriberUnderChurn) {
    detail::LocalLongDatapoint real(DatapointConfig("Feed"));
    DatapointProxy<LongDatapoint> proxy(&real);
    runChurn(proxy, real, 0u);
    EXPECT_EQ(proxy.getProxySubscriberCount(), 0u);
}

} // namespace
