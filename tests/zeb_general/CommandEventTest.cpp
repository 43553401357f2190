// Commands posted to a context as events: execution, completion reports, sharing of the
// command between copies, and the checks of the constructors.

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "Base/ZEBGeneral/Source/activecxt/ActiveContext.h"
#include "Base/ZEBGeneral/Source/event/CommandEvent.h"
#include "Base/ZEBGeneral/Source/event/CompletionEvent.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "tests/support/OsShellForTests.h"

using zeb::events::CommandEvent;
using zeb::events::CompletionEvent;
using zeb::events::EventPtr;

namespace {

class CountingCommand : public zeb::events::ICommand, public zeb::events::IAsynchCompletionToken {
public:
    explicit CountingCommand(bool can = true, bool withToken = true) : m_can(can), m_withToken(withToken) {}
    bool canExecute() override { return m_can; }
    void execute() override {
        ++executed;
        executedOn = std::this_thread::get_id();
    }
    zeb::events::IAsynchCompletionToken* getCompletionToken() override {
        return m_withToken ? this : nullptr;
    }

    int executed = 0;
    std::thread::id executedOn;

private:
    bool m_can;
    bool m_withToken;
};

class CapturingDispatcher : public zeb::events::IEventDispatcher {
public:
    void dispatch(const EventPtr& spEvent) override { events.push_back(spEvent); }
    std::vector<EventPtr> events;
};

class OtherEvent : public zeb::events::Event {
public:
    ZEB_EVENT_CHAIN(OtherEvent, zeb::events::Event)
};

std::string failureName(const std::function<void()>& f) {
    try {
        f();
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        return e.variableName();
    }
    return "<nothing thrown>";
}

} // namespace

TEST(CommandEvent, ExecutesWhenItCanAndReportsOnlyWhereAsked) {
    struct Case {
        bool canExecute;
        bool withCompletion;
        int executed;
        std::size_t reports;
    };
    for (const Case& c : {Case{true, false, 1, 0}, Case{true, true, 1, 1}, Case{false, true, 0, 0},
                          Case{false, false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "can " << c.canExecute << ", completion " << c.withCompletion);
        auto spCommand = std::make_shared<CountingCommand>(c.canExecute);
        CapturingDispatcher completion;
        const CommandEvent event(spCommand, c.withCompletion ? &completion : nullptr);
        EXPECT_EQ(event.priority(), 2);
        EXPECT_EQ(event.eventId(), 0);
        event.executeCommand();
        EXPECT_EQ(spCommand->executed, c.executed);
        ASSERT_EQ(completion.events.size(), c.reports);
        if (c.reports == 1) {
            const auto& report = dynamic_cast<const CompletionEvent&>(*completion.events[0]);
            EXPECT_EQ(report.getSubject(), spCommand.get());
            EXPECT_EQ(report.priority(), 2);
            EXPECT_EQ(report.eventId(), 0);
        }
    }
}

TEST(CommandEvent, APlainCommandReportsTheEventsPriorityIdAndANullToken) {
    CountingCommand command(true, false);
    CapturingDispatcher completion;
    {
        const CommandEvent event(7, 42, &command, &completion);
        event.executeCommand();
    }
    // The event never owned the command: it is still alive and was executed once.
    EXPECT_EQ(command.executed, 1);
    ASSERT_EQ(completion.events.size(), 1u);
    const auto& report = dynamic_cast<const CompletionEvent&>(*completion.events[0]);
    EXPECT_EQ(report.priority(), 7);
    EXPECT_EQ(report.eventId(), 42);
    EXPECT_EQ(report.getSubject(), nullptr);
}

TEST(CommandEvent, ACloneSharesCommandAndCompletionDispatcher) {
    auto spCommand = std::make_shared<CountingCommand>();
    CapturingDispatcher completion;
    EventPtr spEvent(new CommandEvent(spCommand, &completion));
    const long before = spCommand.use_count();
    EventPtr spClone = spEvent->clone();
    EXPECT_EQ(spCommand.use_count(), before + 1);
    const auto& clone = dynamic_cast<const CommandEvent&>(*spClone);
    EXPECT_EQ(clone.getCommand().get(), spCommand.get());
    EXPECT_EQ(clone.getCompletionDispatcher(), &completion);

    EXPECT_EQ(spEvent->inheritanceDistance(zeb::util::TypeInfo(typeid(CommandEvent))), 0);
    EXPECT_EQ(spEvent->inheritanceDistance(zeb::util::TypeInfo(typeid(zeb::events::Event))), 1);
    EXPECT_EQ(spEvent->inheritanceDistance(zeb::util::TypeInfo(typeid(OtherEvent))), -1);

    // The owned command dies with the last event that holds it.
    std::weak_ptr<CountingCommand> watch = spCommand;
    spCommand.reset();
    spEvent.reset();
    EXPECT_FALSE(watch.expired());
    spClone.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(CommandEvent, ANullCommandIsRefused) {
    CapturingDispatcher completion;
    EXPECT_EQ(failureName([&] { CommandEvent(std::shared_ptr<zeb::events::ICommand>(), &completion); }),
              "spCmd.get()");
    EXPECT_EQ(failureName([&] { CommandEvent(2, 0, nullptr, &completion); }), "pCmd");
}

// Hears the completion the context reports; the command itself is the context's to run.
class CompletionCatcher : public zeb::events::EventHandler<zeb::util::TypeList<CommandEvent, CompletionEvent>> {
public:
    void handle(const CommandEvent&) override { ++commandsSeen; }
    void handle(const CompletionEvent& event) override { completed.set_value(event.getSubject()); }
    std::promise<zeb::events::IAsynchCompletionToken*> completed;
    int commandsSeen = 0;
};

TEST(CommandEvent, RunsInTheReceivingContextsThreadAndReportsThere) {
    zeb::test::ensureOsShell();
    zeb::activecxt::ActiveContext context("CommandContext", ProcessIdent(), 20);
    CompletionCatcher executor;
    context.getEventService()->addHandler(&executor);
    context.start();
    zeb::test::startCreatedThreads();

    auto spCommand = std::make_shared<CountingCommand>();
    auto done = executor.completed.get_future();
    context.getEventService()->dispatch(EventPtr(new CommandEvent(spCommand, context.getEventService())));
    ASSERT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(done.get(), spCommand.get());
    EXPECT_EQ(spCommand->executed, 1);
    EXPECT_NE(spCommand->executedOn, std::this_thread::get_id());
    context.eventService().stop(5000);
    // The service ran the command itself; no handler was handed the command event.
    EXPECT_EQ(executor.commandsSeen, 0);
}
