#include <gtest/gtest.h>

#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/job/JobEvents.h"
#include "Base/ZEBGeneral/Source/job/JobListenerFactory.h"

using namespace zeb::job;
using zeb::events::EventPtr;

namespace {

class KeepingDispatcher : public zeb::events::IEventDispatcher {
public:
    void dispatch(const EventPtr& spEvent) override { events.push_back(spEvent); }
    std::vector<EventPtr> events;
};

// One handler for all job events, one only for time-outs.
class JobEventHandler : public zeb::events::EventHandler<zeb::util::TypeList<JobEvent>> {
public:
    void handle(const JobEvent& e) override { ids.push_back(e.jobId()); }
    std::vector<std::int32_t> ids;
};
class TimeoutHandler : public zeb::events::EventHandler<zeb::util::TypeList<EvJobTimeout>> {
public:
    void handle(const EvJobTimeout& e) override { flags.push_back(e.wasRunning()); }
    std::vector<bool> flags;
};

} // namespace

TEST(JobListenerTest, DontCareListenerIsOneObjectThatOutlivesItsPointers) {
    IJobListener* raw = nullptr;
    {
        auto a = dontCareListener();
        auto b = dontCareListener();
        EXPECT_EQ(a.get(), b.get());
        raw = a.get();
    }
    auto again = dontCareListener();
    EXPECT_EQ(again.get(), raw);
    again->jobCompleted(1);
    again->jobTimedOut(1, true);
    again->jobCanceled(1);
}

TEST(JobListenerTest, DispatchingListenerTurnsReportsIntoEventsAndKeepsItsDispatcherAlive) {
    auto spDispatcher = std::make_shared<KeepingDispatcher>();
    std::weak_ptr<KeepingDispatcher> weak = spDispatcher;
    auto listener = dispatchingListener(spDispatcher);
    spDispatcher.reset();
    ASSERT_FALSE(weak.expired());
    listener->jobCompleted(7);
    listener->jobTimedOut(8, true);
    listener->jobCanceled(9);
    auto events = weak.lock()->events;
    ASSERT_EQ(events.size(), 3u);

    JobEventHandler all;
    TimeoutHandler timeouts;
    for (const auto& e : events) {
        static_cast<zeb::events::IEventHandler&>(all).handle(*e);
        static_cast<zeb::events::IEventHandler&>(timeouts).handle(*e);
    }
    EXPECT_EQ(all.ids, (std::vector<std::int32_t>{7, 8, 9}));
    EXPECT_EQ(timeouts.flags, (std::vector<bool>{true}));

    listener.reset();
    EXPECT_TRUE(weak.expired());
}

TEST(JobListenerTest, EventsKnowTheirDistancesAndCloneTheirFields) {
    EvJobTimeout timeout(5, true);
    EXPECT_EQ(timeout.inheritanceDistance(zeb::util::TypeInfo(typeid(EvJobTimeout))), 0);
    EXPECT_EQ(timeout.inheritanceDistance(zeb::util::TypeInfo(typeid(JobEvent))), 1);
    EXPECT_EQ(timeout.inheritanceDistance(zeb::util::TypeInfo(typeid(zeb::events::Event))), 2);
    EXPECT_EQ(timeout.inheritanceDistance(zeb::util::TypeInfo(typeid(EvJobCompleted))), -1);
    EXPECT_EQ(timeout.priority(), 2);
    EventPtr copy = timeout.clone();
    auto* cloned = dynamic_cast<EvJobTimeout*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->jobId(), 5);
    EXPECT_TRUE(cloned->wasRunning());
}

TEST(JobListenerTest, NullDispatcherIsRefused) {
    try {
        dispatchingListener(nullptr);
        FAIL() << "no exception";
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_EQ(e.variableName(), "spEventDispatcher");
    }
}
