#include "Base/ZEBBasic/Source/FsmTBase.h"

FsmTBase::FsmTBase(long maxStates, long maxEvents, long initialState)
    : m_defaultAction(makeMethodWrapper(this, &FsmTBase::doNothing)), m_current(initialState),
      m_states(static_cast<int>(maxStates > 0 ? maxStates : 0)),
      m_eventTemplate(static_cast<int>(maxEvents > 0 ? maxEvents : 0)) {}

FsmTBase::~FsmTBase() {
    delete m_defaultAction;
}

void FsmTBase::addEvent(long event) {
    if (m_eventTemplate.contains(event)) {
        ZEB_ASSERT_FAILED();
        return;
    }
    m_eventTemplate.insert(event, EventTable{0, m_defaultAction});
}

void FsmTBase::addState(long state) {
    if (m_states.contains(state)) {
        ZEB_ASSERT_FAILED();
        return;
    }
    StateTable table = m_eventTemplate;
    for (int i = 0; i < table.count(); ++i) {
        table.valueAt(i).nextState = state;
    }
    m_states.insert(state, table);
}

void FsmTBase::setTransition(long state, long event, MethodWrapper* action, long nextState) {
    int position = 0;
    if (!m_states.findIndex(state, position)) {
        ZEB_ASSERT_FAILED();
        return;
    }
    StateTable& table = m_states.valueAt(position);
    int eventPosition = 0;
    if (!table.findIndex(event, eventPosition)) {
        ZEB_ASSERT_FAILED();
        return;
    }
    EventTable& entry = table.valueAt(eventPosition);
    entry.action = action;
    entry.nextState = nextState;
}

void FsmTBase::handleEvent(long event) {
    int position = 0;
    if (!m_states.findIndex(m_current, position)) {
        return;
    }
    const StateTable& table = m_states.valueAt(position);
    int eventPosition = 0;
    if (!table.findIndex(event, eventPosition)) {
        return;
    }
    const EventTable entry = table.valueAt(eventPosition);
    if (entry.action == nullptr) {
        ZEB_ASSERT_FAILED();
    } else {
        (*entry.action)();
    }
    if (entry.nextState != m_current) {
        m_current = entry.nextState;
    }
}
