#pragma once

#include "Base/ZEBGeneral/Source/fsm/IGuard.h"
#include "Base/ZEBGeneral/Source/fsm/detail/AbstractFsmElement.h"

namespace zeb::fsm::detail {

// The typed guard predicate that a transition with a built-in guard implements.
template <class E> class SingleGuard {
public:
    virtual bool evaluate(const E& e) = 0;

protected:
    ~SingleGuard() = default;
};

// Presents a typed guard to the engine as an element of its own.
template <class E, class GuardInterface = SingleGuard<E>>
class GuardProxy : public AbstractFsmElement<IGuard, void> {
public:
    GuardProxy(GuardInterface* pGuard, const char* name)
        : AbstractFsmElement<IGuard, void>(name, nullptr), m_pGuard(pGuard) {}

    bool evaluate(const Event& e) override { return m_pGuard->evaluate(static_cast<const E&>(e)); }

private:
    GuardInterface* m_pGuard;
};

} // namespace zeb::fsm::detail
