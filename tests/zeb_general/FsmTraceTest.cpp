#include <sstream>

#include <gtest/gtest.h>

#include "tests/zeb_general/FsmTestMachine.h"

using namespace fsmtest;
using zeb::fsm::TraceKind;

namespace {

struct Described : Event {
    Described() : Event(2, 0) {}
    void describe(zeb::exception::MessageBuilder& b) const override { b << "seven"; }
    ZEB_EVENT_CHAIN(Described, Event)
};

// Top
//   S (initial)   Go -> T (guards g1, g2), Described -> internal "in"
//   T
struct TraceMachine : Machine {
    explicit TraceMachine(std::size_t capacity = 200) : Machine(capacity) {
        state("Top");
        state("S", "Top", true);
        state("T", "Top");
        go = external<Go>("S", "T", "go");
        g1 = addElement(new LogGuard("g1", true, this));
        g2 = addElement(new LogGuard("g2", true, this));
        go->addGuard(g1);
        go->addGuard(g2);
        internal<Described>("S", "in");
        start("Top");
        clearTrace();
        clock.readings = 0;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < getTrace().size(); ++i) {
            out.push_back(getTrace().getRecord(i)->toString());
        }
        return out;
    }
    LogTransition<Go>* go;
    LogGuard* g1;
    LogGuard* g2;
};

std::string typeName(const Event& e) {
    return e.typeName();
}

} // namespace

TEST(FsmTrace, MaskZeroRecordsNothingAndReadsNoClock) {
    TraceMachine m;
    EXPECT_EQ(m.getTraceMask(), 0u);
    m.dispatch(make<Go>());
    EXPECT_EQ(m.getTrace().size(), 0u);
    EXPECT_EQ(m.clock.readings, 0u);
}

TEST(FsmTrace, EveryKindWritesItsText) {
    TraceMachine m;
    m.setTraceMask(TraceKind::All);
    EventPtr go = make<Go>();
    const std::string goType = typeName(*go);
    m.dispatch(go);
    const std::vector<std::string> expected = {
        "Transition 'go' triggered by '" + goType + "'.",
        "Evaluating guard 'g1' of 'go'.",
        "Guard 'g1' of 'go' evaluated: true.",
        "Evaluating guard 'g2' of 'go'.",
        "Guard 'g2' of 'go' evaluated: true.",
        "Firing 'go' from 'S' to 'T'.",
        "Exiting state 'S'.",
        "Exited state 'S'.",
        "Executing action of transition 'go' from 'S' to 'T'.",
        "Action of transition 'go' from 'S' to 'T' completed.",
        "Entering state 'T'.",
        "Entered state 'T'.",
        "Transition 'go' from 'S' to 'T' completed.",
    };
    EXPECT_EQ(m.texts(), expected);
    const unsigned kinds[] = {TraceKind::TransitionTriggered,
                              TraceKind::EvaluatingGuard,
                              TraceKind::GuardEvaluated,
                              TraceKind::EvaluatingGuard,
                              TraceKind::GuardEvaluated,
                              TraceKind::TransitionFiring,
                              TraceKind::StateExit,
                              TraceKind::StateExited,
                              TraceKind::ExecutingTransitionAction,
                              TraceKind::TransitionActionCompleted,
                              TraceKind::StateEnter,
                              TraceKind::StateEntered,
                              TraceKind::TransitionCompleted};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(m.getTrace().getRecord(i)->getKind(), kinds[i]) << i;
    }
    EXPECT_EQ(m.getTrace().getRecord(0)->getElement(), m.go);
    EXPECT_EQ(m.getTrace().getRecord(1)->getElement(), m.g1);
    EXPECT_EQ(m.getTrace().getRecord(6)->getElement(), m["S"]);
    EXPECT_EQ(m.clock.readings, expected.size());
    EXPECT_EQ(m.getTrace().getRecord(2)->getTimeStamp().ticks(), 3000u);
}

TEST(FsmTrace, DescriptionAndFalseGuardAndInternalTransition) {
    TraceMachine m;
    m.setTraceMask(TraceKind::All);
    EventPtr described = make<Described>();
    m.dispatch(described);
    const std::vector<std::string> internalTexts = {
        "Transition 'in' triggered by '" + typeName(*described) + "' with description 'seven'.",
        "Firing 'in' from 'S' to 'S'.",
        "Executing action of transition 'in' from 'S' to 'S'.",
        "Action of transition 'in' from 'S' to 'S' completed.",
        "Transition 'in' from 'S' to 'S' completed.",
    };
    EXPECT_EQ(m.texts(), internalTexts);

    m.clearTrace();
    m.g1->answer = false;
    m.setTraceMask(TraceKind::GuardEvaluated);
    m.dispatch(make<Go>());
    EXPECT_EQ(m.texts(), std::vector<std::string>{"Guard 'g1' of 'go' evaluated: false."});
}

TEST(FsmTrace, GuardEvaluatedAloneGivesOneRecordPerGuard) {
    TraceMachine m;
    m.setTraceMask(TraceKind::GuardEvaluated);
    m.dispatch(make<Go>());
    EXPECT_EQ(m.texts(), (std::vector<std::string>{"Guard 'g1' of 'go' evaluated: true.",
                                                   "Guard 'g2' of 'go' evaluated: true."}));
}

TEST(FsmTrace, RingKeepsTheNewestRecords) {
    TraceMachine m;
    EXPECT_EQ(m.getTrace().capacity(), 200u);
    m.setTraceMask(TraceKind::TransitionTriggered);
    for (int i = 0; i < 201; ++i) {
        m.dispatch(make<Described>());
    }
    ASSERT_EQ(m.getTrace().size(), 200u);
    EXPECT_EQ(m.getTrace().getRecord(0)->getTimeStamp().ticks(), 2000u) << "record 1 is gone";
    EXPECT_EQ(m.getTrace().getRecord(199)->getTimeStamp().ticks(), 201000u);
    EXPECT_EQ(m.getTrace().getRecord(200), nullptr);
}

TEST(FsmTrace, RecordsHoldTheirEventAlive) {
    TraceMachine m;
    m.setTraceMask(TraceKind::TransitionTriggered);
    EventPtr go = make<Go>();
    m.dispatch(go);
    EXPECT_EQ(go->refCount(), 2);
    m.clearTrace();
    EXPECT_EQ(go->refCount(), 1);
}

TEST(FsmTrace, DumpListsOneLinePerRecord) {
    TraceMachine m;
    m.setTraceMask(TraceKind::StateEnter | TraceKind::StateExit);
    m.dispatch(make<Go>());
    std::ostringstream out;
    m.dumpTrace(out);
    EXPECT_EQ(out.str(), "Trace: 2 of 200 records, mask 0x5\n"
                         "   1    +0.000000 StateExit                  Exiting state 'S'.\n"
                         "   2    +0.001000 StateEnter                 Entering state 'T'.\n");
}

TEST(FsmTrace, TraceRefusesMissingClock) {
    try {
        zeb::fsm::detail::MutableTrace trace(10, nullptr);
        FAIL();
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_EQ(e.variableName(), "pTimeStampProvider");
    }
}
