#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Base/ZEBGeneral/Source/fsm/ITransition.h"
#include "Base/ZEBGeneral/Source/fsm/detail/AbstractFsmElement.h"

namespace zeb::fsm::detail {

// A history pseudo-state of a state. As a transition target it leads, through its history
// transition, to the state recorded last; the engine enters from there on. Pseudo-states are
// always "active" and have no structure of their own.
class History : public AbstractFsmElement<IState, void> {
public:
    class Transition : public AbstractFsmElement<IInitialTransition, void> {
    public:
        Transition() : AbstractFsmElement<IInitialTransition, void>("Initial transition", nullptr) {}
        void executeAction(const Event& e) override { action(e); }
        IState* getTarget() const override { return m_pTarget; }
        virtual void action(const Event&) {}
        void setTarget(IState* pState) { m_pTarget = pState; }

    private:
        IState* m_pTarget = nullptr;
    };

    History(const std::string& name, IState* pOwner)
        : AbstractFsmElement<IState, void>(name.c_str(), nullptr), m_pOwner(pOwner) {
        m_transition.setTarget(pOwner);
    }

    IState* getSuperState() const override { return m_pOwner; }
    void setSuperState(IState*) override {
        ZEB_FSM_ILLEGAL_STATE("Cannot not set super state of a History pseudo state.");
    }
    unsigned getSubStateCount() const override { return 0; }
    IState* getSubState(unsigned) const override { return nullptr; }
    unsigned getTransitionCount() const override { return 0; }
    IExternalTransition* getTransition(unsigned i) const override {
        ZEB_FSM_INDEX(i, 0);
        return nullptr;
    }
    unsigned getInternalTransitionCount() const override { return 0; }
    IInternalTransition* getInternalTransition(unsigned i) const override {
        ZEB_FSM_INDEX(i, 0);
        return nullptr;
    }
    IInitialTransition* getInitialTransition() const override {
        return const_cast<Transition*>(&m_transition);
    }
    IState* getDeepHistory() override { return nullptr; }
    void setDeepHistory(IState*) override {
        ZEB_FSM_ILLEGAL_STATE("Cannot not set history of History pseudo state.");
    }
    IState* getShallowHistory() override { return nullptr; }
    void setShallowHistory(IState*) override {
        ZEB_FSM_ILLEGAL_STATE("Cannot not set history of History pseudo state.");
    }
    unsigned getDeferredEventCount() const override { return 0; }
    const TypeInfo* getDeferredEvent(unsigned i) const override {
        ZEB_FSM_INDEX(i, 0);
        return nullptr;
    }
    unsigned getLevel() const override { return m_level; }
    void setLevel(unsigned) override {
        ZEB_FSM_ILLEGAL_STATE("Cannot not set depth of a History pseudo state.");
    }
    bool isActive() const override { return true; }
    void enter(const Event&) override {}
    void exit(const Event&) override {}

    // The owning state keeps the level one below its own.
    void setLevelFromOwner(unsigned level) { m_level = level; }
    void setRecorded(IState* pState) { m_transition.setTarget(pState); }

private:
    Transition m_transition;
    IState* m_pOwner;
    unsigned m_level = 1;
};

// The structure of one state, as the engine reads and updates it.
struct StateRecord {
    StateRecord(IState* pOwner, const ZEBString& name)
        : owner(pOwner), deepHistory(std::string(nameText(name)) + " - deep history", pOwner),
          shallowHistory(std::string(nameText(name)) + " - shallow history", pOwner) {}

    template <class T> static bool contains(const std::vector<T>& v, const T& x) {
        return std::find(v.begin(), v.end(), x) != v.end();
    }

    IState* owner;
    std::vector<TypeInfo> deferredTypes;
    std::vector<IInternalTransition*> internalTransitions;
    std::vector<IExternalTransition*> transitions;
    std::vector<IState*> subStates;
    unsigned level = 0;
    History deepHistory;
    History shallowHistory;
    IState* superState = nullptr;
    IInitialTransition* initialTransition = nullptr;
    bool active = false;
};

} // namespace zeb::fsm::detail
