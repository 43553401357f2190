#pragma once

#include <memory>
#include <vector>

#include "Base/ZEBGeneral/Source/fsm/detail/AbstractTransition.h"
#include "Base/ZEBGeneral/Source/fsm/detail/SingleGuard.h"
#include "Base/ZEBGeneral/Source/fsm/detail/TriggerFilter.h"

namespace zeb::fsm::detail {

struct NoBuiltInGuard {};

// A transition triggered by E (and types derived from it) with a list of guards. With N = 1
// the transition is its own first guard: the derived class implements evaluate (const E&).
template <class Interface, class E, int N, class Context, class Filter>
class AbstractGuardedTransition : public AbstractTransition<Interface, E, Context>,
                                  public std::conditional_t<N == 1, SingleGuard<E>, NoBuiltInGuard> {
    static_assert(N == 0 || N == 1, "a transition has at most one built-in guard");
    using FsmBaseT = AbstractTransition<Interface, E, Context>;

public:
    // The checks sit in the bodies rather than in constraints so that the engine's headers
    // also build under C++17 (the benchmark's comparison library needs that).
    AbstractGuardedTransition(const char* name, Context* pContext) : FsmBaseT(name, pContext) {
        static_assert(N == 0, "a transition with a built-in guard is built with the guard's name");
    }

    AbstractGuardedTransition(const char* guardName, const char* name, Context* pContext)
        : FsmBaseT(name, pContext) {
        static_assert(N == 1, "only a transition with a built-in guard takes a guard name");
        auto spGuard = std::make_shared<GuardProxy<E>>(this, guardName);
        m_ownedGuards.push_back(spGuard);
        m_guards.push_back(spGuard.get());
    }

    unsigned getGuardCount() const override { return static_cast<unsigned>(m_guards.size()); }
    IGuard* getGuard(unsigned i) const override {
        ZEB_FSM_INDEX(i, m_guards.size());
        return m_guards[i];
    }
    bool isTriggeredBy(const Event& e) const override { return m_filter.passes(e); }

    // Appends a further guard (not owned), evaluated after those already listed.
    void addGuard(IGuard* pGuard) {
        ZEB_FSM_NOT_NULL(pGuard, "pGuard");
        m_guards.push_back(pGuard);
    }

private:
    std::vector<IGuard*> m_guards;
    std::vector<std::shared_ptr<IGuard>> m_ownedGuards;
    Filter m_filter;
};

} // namespace zeb::fsm::detail
