#pragma once

#include "Base/ZEBGeneral/Source/fsm/ITransition.h"
#include "Base/ZEBGeneral/Source/fsm/detail/AbstractFsmElement.h"

namespace zeb::fsm::detail {

// Turns the engine's untyped action call into the typed action of a transition on E. The
// engine calls it only after the trigger test has established the event's type.
template <class Interface, class E, class Context>
class AbstractTransition : public AbstractFsmElement<Interface, Context> {
public:
    using AbstractFsmElement<Interface, Context>::AbstractFsmElement;

    void executeAction(const Event& e) override { action(static_cast<const E&>(e)); }
    virtual void action(const E&) {}
};

} // namespace zeb::fsm::detail
