#pragma once

#include <memory>
#include <type_traits>

#include <boost/mpl/for_each.hpp>
#include <boost/mpl/size.hpp>
#include <boost/mpl/vector.hpp>

#include "Base/ZEBGeneral/Source/fsm/detail/StateImpl.h"

namespace zeb::fsm {

// A state acting on a Context object. Derived classes give the entry and exit behaviour in
// onEntry and onExit. Deferred is a type list of the events held back while the state is
// active (and of events derived from them).
template <class Context, class Deferred = boost::mpl::vector0<>>
class State : public detail::AbstractFsmElement<IState, Context> {
    using FsmBaseT = detail::AbstractFsmElement<IState, Context>;
    static_assert(boost::mpl::size<Deferred>::value <= 20, "a state defers at most twenty event types");

public:
    State(const char* name, Context* pContext)
        : FsmBaseT(name, pContext), m_record(std::make_unique<detail::StateRecord>(this, this->getName())) {
        boost::mpl::for_each<Deferred, std::add_pointer<boost::mpl::_1>>([this](auto* p) {
            using E = std::remove_pointer_t<decltype(p)>;
            TypeInfo type(typeid(E));
            if (!detail::StateRecord::contains(m_record->deferredTypes, type)) {
                m_record->deferredTypes.push_back(type);
            }
        });
    }

    IState* getSuperState() const final { return m_record->superState; }
    void setSuperState(IState* pState) final {
        m_record->superState = pState;
        setLevel(pState != nullptr ? pState->getLevel() + 1 : 0);
    }
    unsigned getSubStateCount() const final { return static_cast<unsigned>(m_record->subStates.size()); }
    IState* getSubState(unsigned i) const final {
        ZEB_FSM_INDEX(i, m_record->subStates.size());
        return m_record->subStates[i];
    }
    unsigned getTransitionCount() const final { return static_cast<unsigned>(m_record->transitions.size()); }
    IExternalTransition* getTransition(unsigned i) const final {
        ZEB_FSM_INDEX(i, m_record->transitions.size());
        return m_record->transitions[i];
    }
    unsigned getInternalTransitionCount() const final {
        return static_cast<unsigned>(m_record->internalTransitions.size());
    }
    IInternalTransition* getInternalTransition(unsigned i) const final {
        ZEB_FSM_INDEX(i, m_record->internalTransitions.size());
        return m_record->internalTransitions[i];
    }
    IInitialTransition* getInitialTransition() const final { return m_record->initialTransition; }
    IState* getDeepHistory() final { return &m_record->deepHistory; }
    void setDeepHistory(IState* pState) final { m_record->deepHistory.setRecorded(pState); }
    IState* getShallowHistory() final { return &m_record->shallowHistory; }
    void setShallowHistory(IState* pState) final { m_record->shallowHistory.setRecorded(pState); }
    unsigned getDeferredEventCount() const final {
        return static_cast<unsigned>(m_record->deferredTypes.size());
    }
    const TypeInfo* getDeferredEvent(unsigned i) const final {
        ZEB_FSM_INDEX(i, m_record->deferredTypes.size());
        return &m_record->deferredTypes[i];
    }
    unsigned getLevel() const final { return m_record->level; }
    void setLevel(unsigned level) final {
        m_record->level = level;
        for (IState* pSub : m_record->subStates) {
            pSub->setLevel(level + 1);
        }
        m_record->deepHistory.setLevelFromOwner(level + 1);
        m_record->shallowHistory.setLevelFromOwner(level + 1);
    }
    bool isActive() const final { return m_record->active; }
    void enter(const Event& e) final {
        m_record->active = true;
        onEntry(e);
    }
    void exit(const Event& e) final {
        m_record->active = false;
        onExit(e);
    }

    virtual void onEntry(const Event&) {}
    virtual void onExit(const Event&) {}

    // Building the structure; each element is kept once, in the order first added.
    void addSubState(IState* pSubState) {
        ZEB_FSM_NOT_NULL(pSubState, "pSubState");
        if (!detail::StateRecord::contains(m_record->subStates, pSubState)) {
            m_record->subStates.push_back(pSubState);
            pSubState->setSuperState(this);
        }
    }
    void addTransition(IExternalTransition* pTransition) {
        ZEB_FSM_NOT_NULL(pTransition, "pTransition");
        if (!detail::StateRecord::contains(m_record->transitions, pTransition)) {
            m_record->transitions.push_back(pTransition);
        }
    }
    void addInternalTransition(IInternalTransition* pTransition) {
        ZEB_FSM_NOT_NULL(pTransition, "pTransition");
        if (!detail::StateRecord::contains(m_record->internalTransitions, pTransition)) {
            m_record->internalTransitions.push_back(pTransition);
        }
    }
    void setInitialTransition(IInitialTransition* pTransition) { m_record->initialTransition = pTransition; }

    // Detaching a sub-state; only the engine does this, for its own state "Initialized".
    void removeSubState(IState* pSubState) {
        auto& subs = m_record->subStates;
        subs.erase(std::remove(subs.begin(), subs.end(), pSubState), subs.end());
    }

private:
    std::unique_ptr<detail::StateRecord> m_record;
};

} // namespace zeb::fsm
