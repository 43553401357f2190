#include <gtest/gtest.h>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "tests/zeb_general/FsmTestMachine.h"

using namespace fsmtest;
using zeb::exception::IllegalStateException;

namespace {

// Top
//   A (initial)
//     A1 (initial)
//     A2
//       A21 (initial)
//       A22
//   B (history transitions back into A)
struct HistoryMachine : Machine {
    HistoryMachine() {
        state("Top");
        state("A", "Top", true);
        state("A1", "A", true);
        state("A2", "A");
        state("A21", "A2", true);
        state("A22", "A2");
        state("B", "Top");
        external<Tick>("A1", "A2", "to A2");
        external<Jump>("A21", "A22", "to A22");
        external<Go>("A", "B", "leave");
        externalTo<Derived>("B", (*this)["A"]->getShallowHistory(), "shallow");
        externalTo<Base>("B", (*this)["A"]->getDeepHistory(), "deep");
    }
};

} // namespace

TEST(FsmHistory, ShallowRestoresTheSubStateAndEntersItByItsInitialPath) {
    HistoryMachine m;
    m.start("Top");
    m.dispatch(EventPtr(new Tick(1)));
    m.dispatch(make<Jump>());
    ASSERT_EQ(m.current(), "A22");
    m.dispatch(make<Go>());
    m.log.clear();

    m.dispatch(make<Derived>());
    EXPECT_EQ(m.log.str(), "-B *shallow +A +A2 +A21");
    EXPECT_EQ(m.current(), "A21");
}

TEST(FsmHistory, DeepRestoresTheInnermostState) {
    HistoryMachine m;
    m.start("Top");
    m.dispatch(EventPtr(new Tick(1)));
    m.dispatch(make<Jump>());
    m.dispatch(make<Go>());
    m.log.clear();

    m.dispatch(make<Base>());
    EXPECT_EQ(m.log.str(), "-B *deep +A +A2 +A22");
    EXPECT_EQ(m.current(), "A22");
}

TEST(FsmHistory, BeforeAnyRecordHistoryFollowsTheInitialPath) {
    for (bool deep : {false, true}) {
        HistoryMachine m;
        m.state("C", "Top");
        m.state("C1", "C", true);
        m.state("C2", "C");
        m.externalTo<Go>("B", deep ? m["C"]->getDeepHistory() : m["C"]->getShallowHistory(), "into C");
        m.external<Jump>("A1", "B", "to B");
        m.start("Top");
        m.dispatch(make<Jump>());
        m.log.clear();
        m.dispatch(make<Go>());
        EXPECT_EQ(m.log.str(), "-B *into C +C +C1") << (deep ? "deep" : "shallow");
    }
}

TEST(FsmHistory, HistoryOfTheActiveOwnerKeepsTheOwnerActive) {
    // A2 has no initial state, so its history leads to A2 itself: A2 is both the common
    // ancestor and the final state, and must not be entered a second time.
    Machine m;
    m.state("Top");
    m.state("A2", "Top", true);
    m.state("A21", "A2");
    m.externalTo<Go>("A2", m["A2"]->getShallowHistory(), "h");
    m.start("Top");
    ASSERT_EQ(m.current(), "A2");
    m.log.clear();
    m.dispatch(make<Go>());
    EXPECT_EQ(m.log.str(), "*h");
    EXPECT_EQ(m.current(), "A2");
    EXPECT_TRUE(m["A2"]->isActive());
}

TEST(FsmHistory, TransitionToOwnParentWithoutInitialStateMakesTheParentCurrent) {
    Machine m;
    m.state("Top");
    m.state("P", "Top", true);
    m.state("C", "P");
    m.external<Go>("P", "C", "down");
    m.external<Jump>("C", "P", "up");
    m.start("Top");
    m.dispatch(make<Go>());
    ASSERT_EQ(m.current(), "C");
    m.log.clear();
    m.dispatch(make<Jump>());
    EXPECT_EQ(m.log.str(), "-C *up");
    EXPECT_EQ(m.current(), "P");
    EXPECT_TRUE(m["P"]->isActive());
    EXPECT_FALSE(m["C"]->isActive());
}

TEST(FsmHistory, PseudoStatesRefuseChangesAndReportTheirOwner) {
    Machine m;
    m.state("Top");
    m.state("A", "Top", true);
    m.start("Top");
    IState* h = m["A"]->getDeepHistory();
    const unsigned level = h->getLevel();

    struct Refusal {
        const char* message;
        std::function<void()> call;
    };
    const Refusal refusals[] = {
        {"Cannot not set super state of a History pseudo state.", [&] { h->setSuperState(m["Top"]); }},
        {"Cannot not set history of History pseudo state.", [&] { h->setDeepHistory(m["A"]); }},
        {"Cannot not set history of History pseudo state.", [&] { h->setShallowHistory(m["A"]); }},
        {"Cannot not set depth of a History pseudo state.", [&] { h->setLevel(7); }},
    };
    for (const auto& r : refusals) {
        try {
            r.call();
            ADD_FAILURE() << r.message;
        } catch (const IllegalStateException& e) {
            EXPECT_STREQ(e.message(), r.message);
        }
    }
    EXPECT_EQ(h->getLevel(), level);
    EXPECT_EQ(h->getSuperState(), m["A"]);
    EXPECT_TRUE(h->isActive());
    EXPECT_EQ(h->getSubStateCount(), 0u);
    EXPECT_EQ(h->getSubState(0), nullptr);
    EXPECT_EQ(h->getDeepHistory(), nullptr);
    EXPECT_EQ(h->getShallowHistory(), nullptr);
    EXPECT_EQ(std::string(zeb::fsm::detail::nameText(h->getName())), "A - deep history");
    EXPECT_EQ(std::string(zeb::fsm::detail::nameText(m["A"]->getShallowHistory()->getName())),
              "A - shallow history");
    EXPECT_THROW(h->getTransition(0), zeb::assert::AssertIndexWithinBoundsFailure<unsigned>);
    EXPECT_THROW(h->getInternalTransition(0), zeb::assert::AssertIndexWithinBoundsFailure<unsigned>);
    EXPECT_THROW(h->getDeferredEvent(0), zeb::assert::AssertIndexWithinBoundsFailure<unsigned>);
    ASSERT_NE(h->getInitialTransition(), nullptr);
    EXPECT_EQ(h->getInitialTransition()->getTarget(), m["A"]);
}
