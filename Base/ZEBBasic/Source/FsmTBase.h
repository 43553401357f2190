#pragma once

#include "Base/ZEBBasic/Include/MethodWrapper.h"
#include "Base/ZEBBasic/Include/ZEBMap.h"

// Table-driven flat state machine: states and events are numbers; for each (state, event)
// the table holds the action to run and the next state. Register all events first, then
// the states (each state starts with a copy of the event template in which every event
// runs the do-nothing action and stays), then the transitions.
class FsmTBase {
public:
    struct EventTable {
        long nextState = 0;
        MethodWrapper* action = nullptr; // not owned
    };
    using StateTable = ZEBMap<long, EventTable>;

    FsmTBase(long maxStates, long maxEvents, long initialState);
    virtual ~FsmTBase();
    FsmTBase(const FsmTBase&) = delete;
    FsmTBase& operator=(const FsmTBase&) = delete;

    void addEvent(long event);
    void addState(long state);
    // The wrapper stays with the caller and must outlive the machine's use of it.
    void setTransition(long state, long event, MethodWrapper* action, long nextState);
    // Runs the entry's action and moves to its next state; an unknown state or event is
    // ignored.
    void handleEvent(long event);

    long currentState() const { return m_current; }

protected:
    void setCurrentState(long state) { m_current = state; }

private:
    void doNothing() {}

    MethodWrapper* m_defaultAction;
    long m_current;
    ZEBMap<long, StateTable> m_states;
    StateTable m_eventTemplate;
};
