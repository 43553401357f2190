#include <gtest/gtest.h>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "tests/zeb_general/FsmTestMachine.h"

using namespace fsmtest;
using zeb::exception::IllegalStateException;

namespace {

// Top
//   A (initial)
//     A1 (initial)
//       A11 (initial)
//       A12
//     A2
//       A21 (initial)
//       A22
//   B
//     B1 (initial)
void buildTree(Machine& m) {
    m.state("Top");
    m.state("A", "Top", true);
    m.state("A1", "A", true);
    m.state("A11", "A1", true);
    m.state("A12", "A1");
    m.state("A2", "A");
    m.state("A21", "A2", true);
    m.state("A22", "A2");
    m.state("B", "Top");
    m.state("B1", "B", true);
}

// Brings the machine to a state through a Jump transition of the top state.
void jumpTo(Machine& m, const std::string& name) {
    m.dispatch(make<Jump>());
    ASSERT_EQ(m.current(), name);
    m.log.clear();
}

struct Case {
    const char* what;
    const char* start;
    const char* source;
    const char* target;
    const char* expected;
    const char* finalState;
};

class TransitionSequence : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(TransitionSequence, ExitsActionAndEntriesInOrder) {
    const Case& c = GetParam();
    Machine m;
    buildTree(m);
    m.external<Jump>("Top", c.start, "jump");
    m.external<Go>(c.source, c.target, "t");
    m.start("Top");
    jumpTo(m, c.start);

    m.dispatch(make<Go>());
    EXPECT_EQ(m.log.str(), c.expected) << c.what;
    EXPECT_EQ(m.current(), c.finalState) << c.what;
    EXPECT_TRUE(m.isInState(m[c.finalState]));
}

INSTANTIATE_TEST_SUITE_P(
    Fsm, TransitionSequence,
    ::testing::Values(
        Case{"sibling", "A11", "A11", "A12", "-A11 *t +A12", "A12"},
        Case{"self", "A11", "A11", "A11", "-A11 *t +A11", "A11"},
        Case{"self of a composite from inside", "A12", "A1", "A1", "-A12 -A1 *t +A1 +A11", "A11"},
        Case{"to parent: parent stays, its initial path is entered", "A12", "A12", "A1", "-A12 *t +A11",
             "A11"},
        Case{"to grandparent: exited and entered again", "A11", "A11", "A", "-A11 -A1 -A *t +A +A1 +A11",
             "A11"},
        Case{"into child", "A11", "A", "A2", "-A11 -A1 *t +A2 +A21", "A21"},
        Case{"into grandchild", "A11", "A", "A22", "-A11 -A1 *t +A2 +A22", "A22"},
        Case{"cross-branch, shallower target", "A11", "A11", "B1", "-A11 -A1 -A *t +B +B1", "B1"},
        Case{"cross-branch, same level", "A11", "A11", "A22", "-A11 -A1 *t +A2 +A22", "A22"},
        Case{"cross-branch, deeper target", "B1", "B1", "A11", "-B1 -B *t +A +A1 +A11", "A11"},
        Case{"cross-branch, composite target", "B1", "B", "A", "-B1 -B *t +A +A1 +A11", "A11"},
        Case{"outer transition taken from an inner state", "A12", "A", "B", "-A12 -A1 -A *t +B +B1", "B1"}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(FsmEngine, InitializeEntersTheInitialPathOfTheTopState) {
    Machine m;
    buildTree(m);
    m.start("Top");
    EXPECT_EQ(m.log.str(), "+Top +A +A1 +A11");
    EXPECT_EQ(m.current(), "A11");
    EXPECT_EQ(m.getTopState(), m["Top"]);
}

TEST(FsmEngine, InternalTransitionExitsAndEntersNothing) {
    Machine m;
    buildTree(m);
    m.internal<Go>("A1", "i");
    m.start("Top");
    m.log.clear();
    m.dispatch(make<Go>());
    EXPECT_EQ(m.log.str(), "*i");
    EXPECT_EQ(m.current(), "A11");
}

TEST(FsmEngine, SelectionPrefersInnermostStateThenInternalThenListOrder) {
    Machine m;
    buildTree(m);
    m.external<Go>("A", "B", "outer");
    m.external<Go>("A11", "A12", "inner external");
    m.internal<Go>("A11", "inner internal");
    m.start("Top");
    m.log.clear();
    m.dispatch(make<Go>());
    EXPECT_EQ(m.log.str(), "*inner internal");

    Machine n;
    buildTree(n);
    n.external<Go>("A11", "A12", "first");
    n.external<Go>("A11", "B", "second");
    n.start("Top");
    n.log.clear();
    n.dispatch(make<Go>());
    EXPECT_EQ(n.log.str(), "-A11 *first +A12");
}

TEST(FsmEngine, GuardsRunInOrderAndTheFirstFalseStopsTheTransition) {
    Machine m;
    buildTree(m);
    auto* t1 = m.external<Go>("A11", "B", "t1");
    t1->addGuard(m.addElement(new LogGuard("g1", true, &m)));
    t1->addGuard(m.addElement(new LogGuard("g2", false, &m)));
    t1->addGuard(m.addElement(new LogGuard("g3", true, &m)));
    auto* t2 = m.external<Go>("A11", "A12", "t2");
    t2->addGuard(m.addElement(new LogGuard("g4", true, &m)));
    m.start("Top");
    m.log.clear();
    m.dispatch(make<Go>());
    EXPECT_EQ(m.log.str(), "?g1 ?g2 ?g4 -A11 *t2 +A12");

    // Guards are asked again for every event.
    m.external<Go>("A12", "A11", "back");
    m.dispatch(make<Go>());
    m.log.clear();
    m.dispatch(make<Go>());
    EXPECT_EQ(m.log.str(), "?g1 ?g2 ?g4 -A11 *t2 +A12");
}

TEST(FsmEngine, TriggerMatchesDerivedEventsButNotBaseEvents) {
    Machine m;
    buildTree(m);
    m.internal<Base>("A11", "on base");
    m.internal<Derived>("A1", "on derived");
    m.start("Top");
    m.log.clear();

    m.dispatch(make<Derived>());
    EXPECT_EQ(m.log.str(), "*on base") << "the innermost state takes a derived event by its base";
    m.log.clear();
    m.dispatch(make<Base>());
    EXPECT_EQ(m.log.str(), "*on base");

    Machine n;
    buildTree(n);
    n.internal<Derived>("A11", "derived only");
    n.start("Top");
    n.log.clear();
    n.dispatch(make<Base>());
    n.dispatch(make<Go>());
    EXPECT_EQ(n.log.str(), "") << "an event of the base class or another class triggers nothing";
    n.dispatch(make<Derived>());
    EXPECT_EQ(n.log.str(), "*derived only");
}

TEST(FsmEngine, TransitionOnEventCatchesEveryEvent) {
    Machine m;
    buildTree(m);
    m.internal<Event>("A11", "any");
    m.start("Top");
    m.log.clear();
    m.dispatch(make<Go>());
    m.dispatch(make<Derived>());
    EXPECT_EQ(m.log.str(), "*any *any");
}

TEST(FsmEngine, UnhandledEventIsDroppedSilently) {
    Machine m;
    buildTree(m);
    m.setTraceMask(zeb::fsm::TraceKind::All);
    m.start("Top");
    m.clearTrace();
    m.log.clear();
    m.dispatch(make<Go>());
    EXPECT_EQ(m.log.str(), "");
    EXPECT_EQ(m.getTrace().size(), 0u);
    EXPECT_EQ(m.current(), "A11");
}

TEST(FsmEngine, RunToCompletionServesPriorityThenArrival) {
    Machine m;
    buildTree(m);
    auto* t = m.internal<Go>("A11", "go");
    auto* tick = m.internal<Tick>("A11", "tick");
    tick->hook = [&m](const Event& e) { m.log.add(std::to_string(static_cast<const Tick&>(e).number)); };
    t->hook = [&m](const Event&) {
        m.dispatch(EventPtr(new Tick(1)));
        m.dispatch(EventPtr(new Tick(2)));
        m.dispatch(EventPtr(new Tick(3, 5)));
        m.dispatch(EventPtr(new Tick(4, 1)));
        m.log.add("end of go");
    };
    m.start("Top");
    m.log.clear();
    m.dispatch(make<Go>());
    EXPECT_EQ(m.log.str(), "*go end of go *tick 3 *tick 1 *tick 2 *tick 4");
    EXPECT_EQ(m.getEngine().getQueuedEventCount(), 0u);
}

TEST(FsmEngine, EventsFromEntryAndExitHooksWaitForTheCurrentTransition) {
    Machine m;
    buildTree(m);
    m.external<Go>("A11", "A12", "t");
    m.internal<Tick>("A12", "tick");
    static_cast<LogState<>*>(m["A11"])->onExitHook = [&m] { m.dispatch(EventPtr(new Tick(1))); };
    m.start("Top");
    m.log.clear();
    m.dispatch(make<Go>());
    EXPECT_EQ(m.log.str(), "-A11 *t +A12 *tick");
}

TEST(FsmEngine, DispatchBeforeInitializeThrowsAndQueuesNothing) {
    Machine m;
    buildTree(m);
    try {
        m.dispatch(make<Go>());
        FAIL() << "dispatch on an uninitialised machine";
    } catch (const IllegalStateException& e) {
        EXPECT_STREQ(e.message(), "FSM is not initialized.");
        EXPECT_NE(std::string(e.what()).find(" FSM is not initialized."), std::string::npos);
    }
    EXPECT_EQ(m.getEngine().getQueuedEventCount(), 0u);
}

TEST(FsmEngine, InitializeWithoutTopStateThrows) {
    Machine m;
    buildTree(m);
    try {
        m.initialize();
        FAIL() << "initialize without a top state";
    } catch (const IllegalStateException& e) {
        EXPECT_STREQ(e.message(), "Invalid application state hierarchy.");
    }
    EXPECT_THROW(m.dispatch(make<Go>()), IllegalStateException);
}

TEST(FsmEngine, NewTopStateUninitializesAndDiscardsQueuedEvents) {
    Machine m;
    buildTree(m);
    m.state("Other");
    m.state("O1", "Other", true);
    auto* t = m.internal<Go>("A11", "go");
    m.internal<Tick>("A11", "tick");
    m.internal<Tick>("O1", "tick in other");
    t->hook = [&m](const Event&) {
        m.setTopState(m["Other"]);
        m.dispatch(EventPtr(new Tick(1)));
    };
    m.start("Top");
    m.log.clear();

    m.dispatch(make<Go>());
    EXPECT_EQ(m.log.str(), "*go -A11 -A1 -A -Top");
    EXPECT_EQ(m.getEngine().getQueuedEventCount(), 0u);
    EXPECT_EQ(m.getTopState(), m["Other"]);
    EXPECT_EQ(m.getCurrentState(), m.getEngine().getUninitializedState());
    try {
        m.dispatch(EventPtr(new Tick(2)));
        FAIL() << "dispatch after a new top state";
    } catch (const IllegalStateException& e) {
        EXPECT_STREQ(e.message(), "FSM is not initialized.");
    }

    m.log.clear();
    m.initialize();
    EXPECT_EQ(m.log.str(), "+Other +O1");
    m.dispatch(EventPtr(new Tick(3)));
    EXPECT_EQ(m.log.str(), "+Other +O1 *tick in other");
    EXPECT_EQ(m["Top"]->getSuperState(), m.getEngine().getInitializedState())
        << "detached top keeps its link";
    EXPECT_EQ(m.getEngine().getInitializedState()->getSubStateCount(), 1u);
}

TEST(FsmEngine, IsInStateFollowsTheEnclosingStates) {
    Machine m;
    buildTree(m);
    m.start("Top");
    for (const char* name : {"A11", "A1", "A", "Top"}) {
        EXPECT_TRUE(m.isInState(m[name])) << name;
    }
    EXPECT_TRUE(m.isInState(m.getEngine().getRootState()));
    EXPECT_TRUE(m.isInState(m.getEngine().getInitializedState()));
    for (const char* name : {"A12", "A2", "B", "B1"}) {
        EXPECT_FALSE(m.isInState(m[name])) << name;
    }
}

TEST(FsmEngine, LevelsCountFromTheEngineRoot) {
    Machine m;
    buildTree(m);
    m.start("Top");
    EXPECT_EQ(m.getEngine().getRootState()->getLevel(), 0u);
    EXPECT_EQ(m.getEngine().getInitializedState()->getLevel(), 1u);
    EXPECT_EQ(m["Top"]->getLevel(), 2u);
    EXPECT_EQ(m["A11"]->getLevel(), 5u);
    EXPECT_EQ(m["A11"]->getDeepHistory()->getLevel(), 6u);
    EXPECT_EQ(m["A11"]->getShallowHistory()->getLevel(), 6u);
}

// A hook that throws leaves the machine able to go on: the processing flag is cleared on the
// way out, and the events still queued are handled by the next dispatch.
TEST(FsmEngine, ThrowingHookDoesNotSilenceTheMachine) {
    Machine m;
    buildTree(m);
    auto* t = m.external<Go>("A11", "A12", "t");
    auto* tick = m.internal<Tick>("A12", "tick");
    tick->hook = [&m](const Event& e) { m.log.add(std::to_string(static_cast<const Tick&>(e).number)); };
    bool fail = true;
    t->hook = [&](const Event&) {
        m.dispatch(EventPtr(new Tick(1)));
        if (fail) {
            fail = false;
            throw std::runtime_error("action failed");
        }
    };
    m.start("Top");
    m.log.clear();

    EXPECT_THROW(m.dispatch(make<Go>()), std::runtime_error);
    EXPECT_EQ(m.log.str(), "-A11 *t");
    EXPECT_FALSE(m.getEngine().isProcessing());
    EXPECT_EQ(m.getEngine().getQueuedEventCount(), 1u) << "the queued event stays";

    m.log.clear();
    m.dispatch(EventPtr(new Tick(2)));
    // The interrupted transition left A11 exited and A12 not entered; the current state is
    // still A11, whose enclosing states have no Tick transition.
    EXPECT_EQ(m.log.str(), "");
    EXPECT_EQ(m.getEngine().getQueuedEventCount(), 0u) << "both events were processed";

    m.dispatch(make<Go>());
    m.log.clear();
    m.dispatch(EventPtr(new Tick(3)));
    EXPECT_EQ(m.log.str(), "*tick 3");
}

TEST(FsmEngine, ThrowingEntryHookLeavesMachineUsable) {
    Machine m;
    buildTree(m);
    m.external<Go>("A11", "B1", "t");
    m.internal<Tick>("A11", "tick");
    m.start("Top");
    static_cast<LogState<>*>(m["B"])->onEntryHook = [] { throw std::runtime_error("entry failed"); };
    EXPECT_THROW(m.dispatch(make<Go>()), std::runtime_error);
    EXPECT_FALSE(m.getEngine().isProcessing());
    m.log.clear();
    // Another dispatch is processed at once rather than only queued.
    m.dispatch(make<Jump>());
    EXPECT_EQ(m.getEngine().getQueuedEventCount(), 0u);
}

TEST(FsmEngine, NullTopStateDetachesTheOldTopAndLeavesNone) {
    Machine m;
    buildTree(m);
    m.start("Top");
    m.setTopState(nullptr);
    EXPECT_EQ(m.getTopState(), nullptr);
    EXPECT_EQ(m.getEngine().getInitializedState()->getSubStateCount(), 0u);
    EXPECT_EQ(m.getEngine().getInitializedState()->getInitialTransition(), nullptr);
    EXPECT_THROW(m.initialize(), IllegalStateException);
    m.setTopState(m["Top"]);
    m.log.clear();
    m.initialize();
    EXPECT_EQ(m.log.str(), "+Top +A +A1 +A11");
}
