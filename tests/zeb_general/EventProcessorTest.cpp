#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/CompletionEvent.h"
#include "Base/ZEBGeneral/Source/event/EventProcessor.h"
#include "Base/ZEBGeneral/Source/event/IEventHandler.h"

namespace {

using zeb::events::Event;
using zeb::events::EventProcessor;
using zeb::events::EventPtr;

EventPtr makeEvent(std::int32_t priority, std::int32_t id) {
    return EventPtr(new Event(priority, id));
}

// Records "<name>:<event id>" into a shared log and runs an optional action.
class LogHandler : public zeb::events::IEventHandler {
public:
    LogHandler(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    bool handle(const Event& event) override {
        m_log.push_back(m_name + ":" + std::to_string(event.eventId()));
        if (action) {
            action(event);
        }
        return true;
    }
    std::function<void(const Event&)> action;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

void consume(const Event& event) {
    // Handlers get the event read-only; the consumed mark is the one thing they may change.
    const_cast<Event&>(event).setFlag(true);
}

struct EventProcessorTest : ::testing::Test {
    EventProcessor processor;
    std::vector<std::string> log;
    LogHandler a{"A", log};
    LogHandler b{"B", log};
    LogHandler c{"C", log};
};

} // namespace

TEST_F(EventProcessorTest, HigherPriorityFirstEqualPrioritiesInPostingOrder) {
    processor.addHandler(&a);
    processor.post(makeEvent(2, 1));
    processor.post(makeEvent(2, 2), makeEvent(2, 3));
    processor.post(makeEvent(5, 4));
    processor.post(makeEvent(1, 5));
    EXPECT_TRUE(processor.processEvents(false));
    EXPECT_EQ(log, (std::vector<std::string>{"A:4", "A:1", "A:2", "A:3", "A:5"}));
    EXPECT_TRUE(processor.processEvents(false)) << "an empty queue returns at once";
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(EventProcessorTest, ConsumedEventStopsAndTheNextEventKeepsRegistrationOrder) {
    processor.addHandler(&a);
    processor.addHandler(&b);
    processor.addHandler(&a); // already registered: ignored
    EXPECT_EQ(processor.getHandlerCount(), 2);
    a.action = [](const Event& e) {
        if (e.eventId() == 1) {
            consume(e);
        }
    };
    processor.post(makeEvent(2, 1));
    processor.post(makeEvent(2, 2));
    EXPECT_TRUE(processor.processEvents(false));
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "A:2", "B:2"}));
}

TEST_F(EventProcessorTest, HandlerAddedDuringDeliveryGetsTheSameEventLast) {
    processor.addHandler(&a);
    processor.addHandler(&b);
    a.action = [&](const Event&) {
        processor.addHandler(&c);
        a.action = nullptr;
    };
    processor.post(makeEvent(2, 1));
    processor.post(makeEvent(2, 2));
    processor.processEvents(false);
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "B:1", "C:1", "A:2", "B:2", "C:2"}));
}

TEST_F(EventProcessorTest, HandlerRemovingItselfLetsTheNextOneHaveTheEvent) {
    processor.addHandler(&a);
    processor.addHandler(&b);
    processor.addHandler(&c);
    a.action = [&](const Event&) { processor.removeHandler(&a); };
    // B removes C before C's turn: C does not get that event.
    b.action = [&](const Event& e) {
        if (e.eventId() == 1) {
            processor.removeHandler(&c);
        }
    };
    processor.post(makeEvent(2, 1));
    processor.post(makeEvent(2, 2));
    processor.processEvents(false);
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "B:1", "B:2"}));
    EXPECT_EQ(processor.getHandlerCount(), 1);
    processor.removeHandler(&c); // not registered: ignored
    EXPECT_EQ(processor.getHandlerCount(), 1);
}

TEST_F(EventProcessorTest, CatchAllSwallowsAndEveryoneStillGetsEveryEvent) {
    processor.addHandler(&a);
    processor.addHandler(&b);
    a.action = [](const Event& e) {
        if (e.eventId() == 1) {
            throw std::runtime_error("a fails");
        }
        if (e.eventId() == 2) {
            throw 7;
        }
    };
    processor.post(makeEvent(2, 1));
    processor.post(makeEvent(2, 2));
    processor.post(makeEvent(2, 3));
    EXPECT_FALSE(processor.processEvents(true));
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "B:1", "A:2", "B:2", "A:3", "B:3"}));
    EXPECT_FALSE(processor.isProcessing());
    // deliver: one event at once, catching.
    a.action = [](const Event&) { throw std::runtime_error("again"); };
    EXPECT_FALSE(processor.deliver(makeEvent(2, 9)));
    EXPECT_EQ(log.back(), "B:9");
}

TEST_F(EventProcessorTest, WithoutCatchAllTheErrorLeavesAndTheRestStaysQueued) {
    processor.addHandler(&a);
    processor.addHandler(&b);
    bool processingSeenInside = false;
    a.action = [&](const Event& e) {
        processingSeenInside = processor.isProcessing();
        if (e.eventId() == 1) {
            throw std::runtime_error("a fails");
        }
    };
    processor.post(makeEvent(2, 1));
    processor.post(makeEvent(2, 2));
    EXPECT_THROW(processor.processEvents(false), std::runtime_error);
    EXPECT_TRUE(processingSeenInside);
    EXPECT_FALSE(processor.isProcessing()) << "cleared also when an exception left";
    EXPECT_EQ(log, (std::vector<std::string>{"A:1"}));

    EXPECT_TRUE(processor.processEvents(false));
    // Order kept after the broken pass: A before B.
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "A:2", "B:2"}));

    a.action = [](const Event&) { throw 42; };
    processor.post(makeEvent(2, 3));
    try {
        processor.processEvents(false);
        FAIL() << "no exception";
    } catch (const zeb::exception::BaseException& e) {
        EXPECT_STREQ(e.message(), "Unknown exception caught during event processing.");
    }
}

TEST_F(EventProcessorTest, NullEventEndsTheLoopAndLeavesTheRestQueued) {
    processor.addHandler(&a);
    processor.post(makeEvent(3, 1));
    processor.post(zeb::events::detail::nullEvent());
    processor.post(makeEvent(2, 2));
    EXPECT_TRUE(processor.processEvents(false));
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "A:0"}));
    processor.processEvents(false);
    EXPECT_EQ(log.back(), "A:2");
}

TEST_F(EventProcessorTest, NullHandlerIsRefusedByName) {
    try {
        processor.addHandler(nullptr);
        FAIL() << "no exception";
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_EQ(e.variableName(), "h");
    }
    EXPECT_EQ(processor.getHandlerCount(), 0);
}

TEST(CompletionEventTest, CarriesItsSubjectThroughACloneAndKnowsItsChain) {
    struct Token : zeb::events::IAsynchCompletionToken {};
    Token token;
    zeb::events::CompletionEvent event(2, 0, &token);
    EventPtr copy = event.clone();
    auto* completion = dynamic_cast<zeb::events::CompletionEvent*>(copy.get());
    ASSERT_NE(completion, nullptr);
    EXPECT_EQ(completion->getSubject(), &token);
    EXPECT_TRUE(completion->implementsSingleInheritance());
    EXPECT_EQ(completion->inheritanceDistance(typeid(zeb::events::CompletionEvent)), 0);
    EXPECT_EQ(completion->inheritanceDistance(typeid(Event)), 1);
    EXPECT_EQ(completion->inheritanceDistance(typeid(int)), -1);
}
