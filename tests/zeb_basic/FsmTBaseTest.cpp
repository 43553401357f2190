#include <gtest/gtest.h>

#include <memory>

#include "Base/ZEBBasic/Source/FsmTBase.h"
#include "tests/support/AssertReportRecorder.h"

namespace {
class Machine : public FsmTBase {
public:
    Machine(long maxStates = 4, long maxEvents = 4) : FsmTBase(maxStates, maxEvents, 10) {}
    void act() { ++actions; }
    int actions = 0;
};
} // namespace

TEST(FsmTBase, DefaultEntriesStayAndTransitionsRunTheirAction) {
    zeb::test::AssertReportRecorder asserts;
    Machine m;
    m.addEvent(1);
    m.addState(10);
    m.addState(20);
    m.handleEvent(1);
    EXPECT_EQ(m.currentState(), 10);
    EXPECT_EQ(m.actions, 0);

    std::unique_ptr<MethodWrapper> w(makeMethodWrapper(&m, &Machine::act));
    m.setTransition(10, 1, w.get(), 20);
    m.handleEvent(1);
    EXPECT_EQ(m.currentState(), 20);
    EXPECT_EQ(m.actions, 1);

    m.handleEvent(1); // state 20 still has the do-nothing entry
    EXPECT_EQ(m.currentState(), 20);
    EXPECT_EQ(m.actions, 1);

    m.handleEvent(7); // unknown event: ignored without report
    EXPECT_EQ(m.currentState(), 20);
    EXPECT_EQ(asserts.count(), 0);
}

TEST(FsmTBase, MisuseIsReportedAndChangesNothing) {
    zeb::test::AssertReportRecorder asserts;
    Machine m(2, 2);
    m.addEvent(1);
    m.addEvent(1); // duplicate event
    EXPECT_EQ(asserts.count(), 1);
    m.addState(10);
    m.addState(10); // duplicate state
    EXPECT_EQ(asserts.count(), 2);
    m.addState(20);
    m.addState(30); // beyond the capacity: the map refuses it
    EXPECT_EQ(asserts.count(), 3);

    std::unique_ptr<MethodWrapper> w(makeMethodWrapper(&m, &Machine::act));
    m.setTransition(30, 1, w.get(), 10); // the refused state does not exist
    m.setTransition(10, 5, w.get(), 20); // unknown event in a known state
    EXPECT_EQ(asserts.count(), 5);
    m.handleEvent(1);
    EXPECT_EQ(m.currentState(), 10);
    EXPECT_EQ(m.actions, 0);

    // A wrapper without a member function reports instead of calling.
    std::unique_ptr<MethodWrapper> empty(makeMethodWrapper<Machine>(&m, nullptr));
    m.setTransition(10, 1, empty.get(), 20);
    m.handleEvent(1);
    EXPECT_EQ(asserts.count(), 6);
    EXPECT_EQ(m.currentState(), 20);
}
