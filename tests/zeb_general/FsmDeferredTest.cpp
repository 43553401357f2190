#include <gtest/gtest.h>

#include "tests/zeb_general/FsmTestMachine.h"

using namespace fsmtest;

namespace {

// Top
//   Idle (initial)             Go -> Outer, Tick -> Outer.Inner
//   Outer  defers Held         Go -> Idle
//     Inner (initial) defers Held    Jump -> Plain
//     Plain
struct DeferMachine : Machine {
    DeferMachine() {
        state("Top");
        state("Idle", "Top", true);
        outer = state<boost::mpl::vector<Held>>("Outer", "Top");
        inner = state<boost::mpl::vector<Held, Held>>("Inner", "Outer", true);
        state("Plain", "Outer");
        external<Go>("Idle", "Outer", "in");
        external<Go>("Outer", "Idle", "out");
        external<Jump>("Inner", "Plain", "leave inner");
        held = internal<Held>("Top", "held");
        held->hook = [this](const Event& e) { log.add(std::to_string(static_cast<const Held&>(e).number)); };
    }
    unsigned count() {
        return getEngine().getDeferredEventManager().deferralCount(zeb::util::TypeInfo(typeid(Held)));
    }
    std::size_t waiting() { return getEngine().getDeferredEventManager().deferredEventCount(); }

    LogState<boost::mpl::vector<Held>>* outer;
    LogState<boost::mpl::vector<Held, Held>>* inner;
    LogInternal<Held>* held;
};

} // namespace

TEST(FsmDeferred, StateRecordsEachDeferredTypeOnce) {
    DeferMachine m;
    EXPECT_EQ(m.inner->getDeferredEventCount(), 1u);
    EXPECT_EQ(*m.inner->getDeferredEvent(0), zeb::util::TypeInfo(typeid(Held)));
    EXPECT_THROW(m.inner->getDeferredEvent(1), zeb::assert::AssertIndexWithinBoundsFailure<unsigned>);
    EXPECT_EQ(m["Idle"]->getDeferredEventCount(), 0u);
}

TEST(FsmDeferred, NestedDeferralsAreCountedAndReleasedByTheLastState) {
    DeferMachine m;
    m.start("Top");
    EXPECT_EQ(m.count(), 0u);
    m.dispatch(make<Go>());
    EXPECT_EQ(m.count(), 2u);

    m.dispatch(EventPtr(new Held(1)));
    m.dispatch(EventPtr(new HeldDerived(2)));
    EXPECT_EQ(m.waiting(), 2u) << "derived events are held too";

    m.log.clear();
    m.dispatch(make<Jump>());
    EXPECT_EQ(m.count(), 1u);
    EXPECT_EQ(m.waiting(), 2u) << "the outer state still defers them";
    EXPECT_EQ(m.log.str(), "-Inner *leave inner +Plain");

    m.log.clear();
    m.dispatch(make<Go>());
    EXPECT_EQ(m.count(), 0u);
    EXPECT_EQ(m.waiting(), 0u);
    EXPECT_EQ(m.log.str(), "-Plain -Outer *out +Idle *held 1 *held 2");
}

TEST(FsmDeferred, ReleasedEventsKeepTheirOrderAfterTheCurrentEvent) {
    DeferMachine m;
    auto* out = m.internal<Tick>("Idle", "tick");
    out->hook = [&m](const Event& e) { m.log.add("t" + std::to_string(static_cast<const Tick&>(e).number)); };
    m.start("Top");
    m.dispatch(make<Go>());
    for (int i = 1; i <= 3; ++i) {
        m.dispatch(EventPtr(new Held(i)));
    }
    // A tick queued while the inner state is left comes before the events that the outer
    // state's exit releases; those follow in the order they were deferred.
    m.inner->onExitHook = [&m] { m.dispatch(EventPtr(new Tick(9))); };
    m.log.clear();
    m.dispatch(make<Go>());
    EXPECT_EQ(m.log.str(), "-Inner -Outer *out +Idle *tick t9 *held 1 *held 2 *held 3");
}

TEST(FsmDeferred, LeavingAStateThatDefersNothingReleasesNothing) {
    DeferMachine m;
    m.state("Leaf", "Inner");
    m.external<Tick>("Inner", "Leaf", "down");
    m.external<Tick>("Leaf", "Inner", "up");
    m.start("Top");
    m.dispatch(make<Go>());
    m.dispatch(EventPtr(new Held(1)));
    m.dispatch(EventPtr(new Tick(1)));
    m.dispatch(EventPtr(new Tick(2)));
    EXPECT_EQ(m.waiting(), 1u);
    EXPECT_EQ(m.count(), 2u);
}

TEST(FsmDeferred, NewTopStateLosesTheDeferredEvents) {
    DeferMachine m;
    m.state("Other");
    m.start("Top");
    m.dispatch(make<Go>());
    m.dispatch(EventPtr(new Held(1)));
    auto* t = m.internal<Tick>("Inner", "switch");
    t->hook = [&m](const Event&) { m.setTopState(m["Other"]); };
    m.log.clear();
    m.dispatch(EventPtr(new Tick(1)));
    EXPECT_EQ(m.waiting(), 0u);
    EXPECT_EQ(m.count(), 0u);
    m.initialize();
    EXPECT_EQ(m.log.str(), "*switch -Inner -Outer -Top +Other");
}

TEST(FsmDeferred, ManagerRefusesNullDispatcherAndEvent) {
    try {
        zeb::fsm::DeferredEventManager manager(nullptr);
        FAIL();
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_EQ(e.variableName(), "pDispatcher");
    }
    Machine m;
    zeb::fsm::DeferredEventManager manager(&m);
    try {
        manager.defer(EventPtr());
        FAIL();
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_EQ(e.variableName(), "spEvent");
    }
    EXPECT_EQ(manager.deferredEventCount(), 0u);
}
