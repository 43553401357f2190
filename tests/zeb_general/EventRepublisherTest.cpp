#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/ptr_container/exception.hpp>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/EventRepublisher.h"
#include "Base/ZEBGeneral/Source/event/IEventSubscription.h"
#include "Base/ZEBGeneral/Source/event/TimeStampedEvent.h"
#include "ContextThreadSupport.h"
#include "tests/support/FakeContextParts.h"

using zeb::events::Event;
using zeb::events::EventPtr;
using zeb::events::EventRepublisher;
using zeb::events::TimeStampedEvent;

namespace {

// A publication numbered by its source, so that losses, doubles and reorderings show.
class NumberedEvent : public Event {
public:
    NumberedEvent(int source, int number, std::int32_t priority = 2)
        : Event(priority, 0), source(source), number(number) {}
    NumberedEvent(const NumberedEvent&) = default;
    ZEB_EVENT_CHAIN(NumberedEvent, Event)
    int source;
    int number;
};

EventPtr numbered(int source, int number, std::int32_t priority = 2) {
    return EventPtr(new NumberedEvent(source, number, priority));
}

// Matches the events of the given sources (all when none).
class SourceSubscription : public zeb::events::IEventSubscription {
public:
    explicit SourceSubscription(std::vector<int> sources = {}) : m_sources(std::move(sources)) {}
    bool matches(const Event& event) const override {
        auto* n = dynamic_cast<const NumberedEvent*>(&event);
        return n != nullptr && (m_sources.empty() ||
                                std::find(m_sources.begin(), m_sources.end(), n->source) != m_sources.end());
    }

private:
    std::vector<int> m_sources;
};

// The subscriber's end: keeps (source, number) of every delivery, from any thread.
class Receiver : public zeb::events::IEventDispatcher {
public:
    void dispatch(const EventPtr& spEvent) override {
        auto* n = dynamic_cast<const NumberedEvent*>(spEvent.get());
        std::lock_guard<std::mutex> lock(m_mutex);
        got.emplace_back(n ? n->source : -1, n ? n->number : -1);
    }
    std::vector<std::pair<int, int>> snapshot() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return got;
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<int, int>> got;
};

// Keeps everything offered; optionally hands its events back in a given stamp order, or
// throws when asked to replay.
class KeepingFilter : public zeb::events::IRepublishFilter {
public:
    explicit KeepingFilter(bool throwOnReplay = false) : m_throw(throwOnReplay) {}
    void offer(const TimeStampedEvent& event) override { kept.push_back(event); }
    void republish(zeb::events::ITimeStampedEventInserter& inserter) override {
        if (m_throw) {
            throw std::runtime_error("filter broken");
        }
        for (const auto& e : kept) {
            inserter.insert(e);
        }
    }
    std::vector<TimeStampedEvent> kept;

private:
    bool m_throw;
};

// Both contexts driven step by step on the test's thread.
struct RepublisherSteps : ::testing::Test {
    zeb::test::FakeEventService registryService;
    zeb::test::FakeEventService republishService;
    Receiver receiver;
    SourceSubscription subscription{{1}};

    void settle(EventRepublisher&) {
        republishService.process();
        registryService.process();
    }
};

} // namespace

TEST_F(RepublisherSteps, HeldBackEventsFollowTheReplayByPriorityThenPublicationOrder) {
    EventRepublisher republisher(&registryService, &republishService);
    auto* pFilter = new KeepingFilter();
    republisher.addRepublishFilter(pFilter);
    republisher.publish(numbered(1, 0)); // kept, published before the subscription
    republishService.process();

    republisher.republish(&subscription, &receiver);
    EXPECT_TRUE(republisher.isPending(&subscription));
    republisher.publish(numbered(1, 1, 2));
    republisher.publish(numbered(2, 9, 5)); // not for this subscriber
    republisher.publish(numbered(1, 2, 5));
    republisher.publish(numbered(1, 3, 2));
    settle(republisher);

    EXPECT_FALSE(republisher.isPending(&subscription));
    EXPECT_EQ(receiver.snapshot(), (std::vector<std::pair<int, int>>{{1, 0}, {1, 2}, {1, 1}, {1, 3}}));
}

TEST_F(RepublisherSteps, ReplayRunsInStampOrderAndOnceForEventsKeptTwice) {
    EventRepublisher republisher(&registryService, &republishService);
    auto* pFirst = new KeepingFilter();
    auto* pSecond = new KeepingFilter();
    republisher.addRepublishFilter(pFirst);
    republisher.addRepublishFilter(pSecond);
    republishService.process();
    pFirst->kept = {TimeStampedEvent(numbered(1, 9), 9), TimeStampedEvent(numbered(1, 3), 3),
                    TimeStampedEvent(numbered(1, 5), 5)};
    pSecond->kept = {TimeStampedEvent(numbered(1, 7), 7), TimeStampedEvent(numbered(1, 5), 5)};
    republisher.republish(&subscription, &receiver);
    settle(republisher);
    EXPECT_EQ(receiver.snapshot(), (std::vector<std::pair<int, int>>{{1, 3}, {1, 5}, {1, 7}, {1, 9}}));
}

TEST_F(RepublisherSteps, AFailedReplayStillReleasesTheHeldBackEvents) {
    EventRepublisher republisher(&registryService, &republishService);
    republisher.addRepublishFilter(new KeepingFilter(true));
    republisher.republish(&subscription, &receiver);
    republisher.publish(numbered(1, 1));
    EXPECT_ANY_THROW(republishService.process()) << "the failure is still reported";
    registryService.process();
    EXPECT_FALSE(republisher.isPending(&subscription));
    EXPECT_EQ(receiver.snapshot(), (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST_F(RepublisherSteps, ASecondRepublishWhilePendingDeliversNothingTwice) {
    EventRepublisher republisher(&registryService, &republishService);
    republisher.republish(&subscription, &receiver);
    republisher.republish(&subscription, &receiver);
    republisher.publish(numbered(1, 1));
    settle(republisher);
    settle(republisher);
    EXPECT_FALSE(republisher.isPending(&subscription));
    EXPECT_EQ(receiver.snapshot(), (std::vector<std::pair<int, int>>{{1, 1}}));
    // Done, it may be replayed again; the queue it gets back from the pool starts empty.
    republisher.republish(&subscription, &receiver);
    EXPECT_TRUE(republisher.isPending(&subscription));
    republisher.publish(numbered(1, 2));
    settle(republisher);
    EXPECT_EQ(receiver.snapshot(), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
}

TEST_F(RepublisherSteps, AnOverdueReplayHandsOverWhatItHeldAtTheBound) {
    EventRepublisher republisher(&registryService, &republishService, 3);
    republisher.republish(&subscription, &receiver);
    for (int i = 0; i < 3; ++i) {
        republisher.publish(numbered(1, i));
    }
    // The replay has not run; the held-back events are delivered and the registry takes over.
    EXPECT_FALSE(republisher.isPending(&subscription));
    EXPECT_EQ(receiver.snapshot(), (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}}));
    republisher.publish(numbered(1, 3));
    settle(republisher); // the late done report finds nothing pending
    EXPECT_EQ(receiver.snapshot().size(), 3u) << "later events are the registry's to deliver";
}

TEST_F(RepublisherSteps, TheThousandAndFirstPendingSubscriptionIsRefusedAndTheOthersStayPending) {
    EventRepublisher republisher(&registryService, &republishService);
    std::vector<SourceSubscription> subscriptions(EventRepublisher::kMaximumPending + 1,
                                                  SourceSubscription({1}));
    for (std::uint32_t i = 0; i < EventRepublisher::kMaximumPending; ++i) {
        republisher.republish(&subscriptions[i], &receiver);
    }
    SourceSubscription& refused = subscriptions.back();
    try {
        republisher.republish(&refused, &receiver);
        ADD_FAILURE() << "no exception";
    } catch (const zeb::assert::AssertLessFailure<unsigned>& e) {
        EXPECT_EQ(e.variableName(), "size()");
    }
    EXPECT_FALSE(republisher.isPending(&refused));
    EXPECT_EQ(republishService.dispatched, static_cast<int>(EventRepublisher::kMaximumPending))
        << "no replay requested for the refused one";

    // The others hold back and then deliver as before.
    republisher.publish(numbered(1, 1));
    for (std::uint32_t i = 0; i < EventRepublisher::kMaximumPending; ++i) {
        ASSERT_TRUE(republisher.isPending(&subscriptions[i])) << i;
    }
    settle(republisher);
    for (std::uint32_t i = 0; i < EventRepublisher::kMaximumPending; ++i) {
        ASSERT_FALSE(republisher.isPending(&subscriptions[i])) << i;
    }
    EXPECT_EQ(receiver.snapshot().size(), static_cast<std::size_t>(EventRepublisher::kMaximumPending));
    // Their queues are back in the pool: a new subscription is taken again.
    republisher.republish(&refused, &receiver);
    EXPECT_TRUE(republisher.isPending(&refused));
}

namespace {

// The reply end of replays: keeps every done report.
class DoneReports : public zeb::events::IEventDispatcher {
public:
    void dispatch(const EventPtr& spEvent) override {
        auto* done = dynamic_cast<const zeb::events::detail::RepublishDoneEvent*>(spEvent.get());
        ASSERT_NE(done, nullptr);
        reports.emplace_back(done->subscription().get(), done->dispatcher());
    }
    std::vector<std::pair<const zeb::events::IEventSubscription*, zeb::events::IEventDispatcher*>> reports;
};

} // namespace

// The thread alone, driven step by step: every request ends in exactly one done report, and
// the stamps count every push, also those made while no filter listened.
TEST(RepublishThreadTest, EveryRequestEndsInOneReportAndStampsCountEveryPush) {
    zeb::test::FakeEventService service;
    zeb::events::detail::RepublishThread thread(&service);
    Receiver receiver;
    DoneReports done;
    auto spAll = std::make_shared<const SourceSubscription>();
    auto spOther = std::make_shared<const SourceSubscription>(std::vector<int>{2});

    thread.republish(spAll, &receiver, &done);
    service.process();
    EXPECT_TRUE(receiver.snapshot().empty());
    ASSERT_EQ(done.reports.size(), 1u) << "reported with no filter at all";
    EXPECT_EQ(done.reports[0].first, spAll.get());
    EXPECT_EQ(done.reports[0].second, &receiver);

    for (int i = 0; i < 3; ++i) {
        thread.pushEvent(numbered(1, i));
    }
    auto* pFilter = new KeepingFilter();
    thread.addRepublishFilter(pFilter);
    thread.pushEvent(numbered(1, 3));
    service.process();
    ASSERT_EQ(pFilter->kept.size(), 1u);
    EXPECT_EQ(pFilter->kept[0].stamp, 3);

    thread.republish(spOther, &receiver, &done);
    service.process();
    EXPECT_TRUE(receiver.snapshot().empty()) << "nothing kept matches";
    EXPECT_EQ(done.reports.size(), 2u);

    thread.republish(spAll, &receiver, &done);
    service.process();
    EXPECT_EQ(receiver.snapshot(), (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(done.reports.size(), 3u);
}

TEST(RepublishThreadTest, ANullFilterIsRefusedAndTheListStaysAsItWas) {
    zeb::test::FakeEventService service;
    zeb::events::detail::RepublishThread thread(&service);
    auto* pFilter = new KeepingFilter();
    thread.addRepublishFilter(pFilter);
    service.process();
    thread.addRepublishFilter(nullptr);
    try {
        service.process();
        ADD_FAILURE() << "no exception";
    } catch (const boost::bad_pointer& e) {
        EXPECT_STREQ(e.what(), "Null pointer in 'push_back()'");
    }
    thread.pushEvent(numbered(1, 0));
    service.process();
    ASSERT_EQ(pFilter->kept.size(), 1u) << "the filter before it still listens";
    Receiver receiver;
    DoneReports done;
    thread.republish(std::make_shared<const SourceSubscription>(), &receiver, &done);
    service.process();
    EXPECT_EQ(receiver.snapshot(), (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(done.reports.size(), 1u);
}

// Publishers on several threads hand their events to the registry context while a long replay
// runs in the republish context. The stand-in registry does what the real one does with each
// publication: deliver it directly to subscribers that are not pending, then hand it to the
// republisher. Every event must arrive exactly once, and each source's events in order.
TEST(RepublisherStress, ConcurrentPublishingDuringAReplayLosesAndDoublesNothing) {
    ctxtest::ThreadedEventService registryService;
    ctxtest::ThreadedEventService republishService;
    Receiver receiver;
    SourceSubscription subscription;
    bool subscribed = false;
    auto spRepublisher = std::make_unique<EventRepublisher>(&registryService, &republishService);
    EventRepublisher& republisher = *spRepublisher;
    republisher.addRepublishFilter(new KeepingFilter());

    auto publishInRegistry = [&](const EventPtr& spEvent) {
        registryService.dispatch(EventPtr(new ctxtest::CallEvent(&registryService, [&, spEvent] {
            if (subscribed && !republisher.isPending(&subscription) && subscription.matches(*spEvent)) {
                receiver.dispatch(spEvent);
            }
            republisher.publish(spEvent);
        })));
    };

    constexpr int kBefore = 3000;
    constexpr int kSources = 4;
    constexpr int kPerSource = 2000;
    for (int i = 0; i < kBefore; ++i) {
        publishInRegistry(numbered(0, i));
    }
    std::vector<std::thread> publishers;
    for (int s = 1; s <= kSources; ++s) {
        publishers.emplace_back([&, s] {
            for (int i = 0; i < kPerSource; ++i) {
                publishInRegistry(numbered(s, i));
                if (i == kPerSource / 4 && s == 1) {
                    registryService.dispatch(EventPtr(new ctxtest::CallEvent(&registryService, [&] {
                        subscribed = true;
                        republisher.republish(&subscription, &receiver);
                    })));
                }
            }
        });
    }
    for (auto& t : publishers) {
        t.join();
    }
    // Bounded settling: registry, republish, registry (done report and flush).
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(registryService.runAndWait([] {}));
        ASSERT_TRUE(republishService.runAndWait([] {}));
    }
    ASSERT_TRUE(registryService.runAndWait([] {}));
    ASSERT_TRUE(registryService.runAndWait([&] { EXPECT_FALSE(republisher.isPending(&subscription)); }));

    std::map<int, std::vector<int>> bySource;
    for (const auto& [source, number] : receiver.snapshot()) {
        bySource[source].push_back(number);
    }
    ASSERT_EQ(bySource.size(), static_cast<std::size_t>(kSources + 1));
    for (const auto& [source, numbers] : bySource) {
        const int expected = source == 0 ? kBefore : kPerSource;
        ASSERT_EQ(numbers.size(), static_cast<std::size_t>(expected)) << "source " << source;
        for (int i = 0; i < expected; ++i) {
            ASSERT_EQ(numbers[i], i) << "source " << source;
        }
    }
    // The republisher goes before the contexts, which are idle by now.
}
