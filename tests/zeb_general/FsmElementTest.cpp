#include <gtest/gtest.h>

#include "Base/ZEBGeneral/Source/fsm/detail/AbstractFsmContextT.h"
#include "tests/zeb_general/FsmTestMachine.h"

using namespace fsmtest;
using zeb::assert::AssertIndexWithinBoundsFailure;
using zeb::assert::AssertNotNullFailure;

namespace {

// Expects call() to throw the not-null failure for name.
template <class F> void expectNotNull(const char* name, F call) {
    try {
        call();
        ADD_FAILURE() << "no failure for " << name;
    } catch (const AssertNotNullFailure& e) {
        EXPECT_EQ(e.variableName(), name);
    }
}

template <class F> void expectIndexFailure(F call) {
    try {
        call();
        ADD_FAILURE() << "no bounds failure";
    } catch (const AssertIndexWithinBoundsFailure<unsigned>& e) {
        EXPECT_EQ(e.variableName(), "i");
    }
}

// Tells its destruction into a shared log.
class Tracked : public zeb::fsm::detail::AbstractFsmElement<zeb::fsm::IFsmElement, void> {
public:
    Tracked(const char* name, std::vector<std::string>& log)
        : zeb::fsm::detail::AbstractFsmElement<zeb::fsm::IFsmElement, void>(name, nullptr), m_log(log) {}
    ~Tracked() override { m_log.push_back(zeb::fsm::detail::nameText(getName())); }

private:
    std::vector<std::string>& m_log;
};

class GuardedGo : public zeb::fsm::ExternalTransition<Go, 1, Machine> {
public:
    GuardedGo(IState* pTarget, Machine* pMachine)
        : zeb::fsm::ExternalTransition<Go, 1, Machine>("built-in", "guarded", pTarget, pMachine) {}
    bool evaluate(const Go&) override {
        getContext()->log.add("?built-in");
        return pass;
    }
    void action(const Go&) override { getContext()->log.add("*guarded"); }
    bool pass = false;
};

} // namespace

TEST(FsmElement, NullArgumentsAreRefusedByName) {
    Machine m;
    auto* s = m.state("S");
    expectNotNull("pElement", [&] { m.addElement(static_cast<Tracked*>(nullptr)); });
    EXPECT_EQ(m.getOwnedElementCount(), 1u);
    expectNotNull("pSubState", [&] { s->addSubState(nullptr); });
    expectNotNull("pTransition", [&] { s->addTransition(nullptr); });
    expectNotNull("pTransition", [&] { s->addInternalTransition(nullptr); });
    expectNotNull("pState", [&] { LogTransition<Go> t("t", nullptr, &m); });
    expectNotNull("pState", [&] { GuardedGo t(nullptr, &m); });
    expectNotNull("pTarget", [&] { zeb::fsm::InitialTransition<Machine> t(nullptr, &m); });
    expectNotNull("pFsm", [&] { zeb::fsm::AbstractFsmContext context(nullptr); });
}

TEST(FsmElement, ElementWithoutContextCanBeNamedButNotReachItsContext) {
    LogState<> s("Lonely", nullptr);
    EXPECT_STREQ(zeb::fsm::detail::nameText(s.getName()), "Lonely");
    expectNotNull("m_pFsm", [&] { s.getContext(); });
    expectNotNull("m_pFsm", [&] { s.enter(Go()); });
}

TEST(FsmElement, IndexOperationsCheckTheirBounds) {
    Machine m;
    auto* s = m.state("S");
    auto* a = m.state("A", "S");
    m.state("B", "S");
    m.external<Go>("S", "A");
    m.internal<Go>("S");
    auto* g = m.addElement(new GuardedGo(a, &m));
    EXPECT_EQ(s->getSubState(1)->getName(), m["B"]->getName());
    expectIndexFailure([&] { s->getSubState(2); });
    EXPECT_NE(s->getTransition(0), nullptr);
    expectIndexFailure([&] { s->getTransition(1); });
    EXPECT_NE(s->getInternalTransition(0), nullptr);
    expectIndexFailure([&] { s->getInternalTransition(1); });
    expectIndexFailure([&] { s->getDeferredEvent(0); });
    ASSERT_EQ(g->getGuardCount(), 1u);
    EXPECT_STREQ(zeb::fsm::detail::nameText(g->getGuard(0)->getName()), "built-in");
    expectIndexFailure([&] { g->getGuard(1); });
}

TEST(FsmElement, OwnedElementsDieWithTheirOwnerInOrder) {
    std::vector<std::string> log;
    {
        Tracked owner("owner", log);
        owner.addElement(new Tracked("first", log));
        owner.addElement(new Tracked("second", log));
        owner.addElement(new Tracked("third", log));
    }
    // The owner's own destructor body runs first; its children follow, once each, in the order added.
    EXPECT_EQ(log, (std::vector<std::string>{"owner", "first", "second", "third"}));
}

TEST(FsmElement, BuildersKeepEachElementOnceAndSetLevels) {
    Machine m;
    auto* top = m.state("Top");
    auto* child = m.state("C");
    auto* grandchild = m.state("G");
    child->addSubState(grandchild);
    top->setLevel(2);
    top->addSubState(child);
    top->addSubState(child);
    EXPECT_EQ(top->getSubStateCount(), 1u);
    EXPECT_EQ(child->getLevel(), 3u);
    EXPECT_EQ(grandchild->getLevel(), 4u);
    EXPECT_EQ(grandchild->getDeepHistory()->getLevel(), 5u);
    EXPECT_EQ(child->getShallowHistory()->getLevel(), 4u);
    auto* t = m.external<Go>("Top", "C");
    top->addTransition(t);
    EXPECT_EQ(top->getTransitionCount(), 1u);
    auto* i = m.internal<Go>("Top");
    top->addInternalTransition(i);
    EXPECT_EQ(top->getInternalTransitionCount(), 1u);
}

TEST(FsmElement, BuiltInGuardComesFirstAndAFalseOneSkipsToTheNextTransition) {
    Machine m;
    m.state("Top");
    m.state("S", "Top", true);
    m.state("T", "Top");
    auto* g = m.addElement(new GuardedGo(m["T"], &m));
    g->addGuard(m.addElement(new LogGuard("extra", true, &m)));
    static_cast<LogState<>*>(m["S"])->addTransition(g);
    m.external<Go>("S", "S", "fallback");
    m.start("Top");
    m.log.clear();
    m.dispatch(make<Go>());
    EXPECT_EQ(m.log.str(), "?built-in -S *fallback +S");
    g->pass = true;
    m.log.clear();
    m.dispatch(make<Go>());
    EXPECT_EQ(m.log.str(), "?built-in ?extra -S *guarded +T");
}

TEST(FsmContext, ForwardsToTheBoundMachine) {
    Machine m;
    m.state("Top");
    m.state("S", "Top", true);
    m.state("T", "Top");
    m.external<Go>("S", "T");
    zeb::fsm::AbstractFsmContext context(&m);
    EXPECT_EQ(context.getFsm(), &m);
    EXPECT_EQ(&context.getName(), &m.getName());
    try {
        context.dispatch(make<Go>());
        FAIL() << "dispatch before initialize";
    } catch (const zeb::exception::IllegalStateException& e) {
        EXPECT_STREQ(e.message(), "FSM is not initialized.");
    }
    m.start("Top");
    context.dispatch(make<Go>());
    EXPECT_EQ(context.getCurrentState(), m["T"]);
    EXPECT_EQ(context.getTopState(), m["Top"]);
    for (const char* name : {"Top", "S", "T"}) {
        EXPECT_EQ(context.isInState(m[name]), m.isInState(m[name])) << name;
    }
    Machine other;
    context.setFsm(&other);
    EXPECT_EQ(context.getFsm(), &other);
    expectNotNull("pFsm", [&] { context.setFsm(nullptr); });
    EXPECT_EQ(context.getFsm(), &other);
}
