#pragma once

// Hierarchical state machine of objects: one ZEBState per state, each linked to its parent
// and to the child that was (or will be) active below it. The owner constructs its states,
// calls init() on each once, and then moves between them with ZEBFsm::changeState.
class ZEBState {
public:
    ZEBState() = default;
    virtual ~ZEBState() = default;

    virtual void onEntry() = 0;
    virtual void onExit() = 0;
    // Sets the parent and the initial active child.
    virtual void init() = 0;

    ZEBState* parent() const { return m_parent; }
    ZEBState* activeChild() const { return m_activeChild; }
    void setParent(ZEBState* parent) { m_parent = parent; }
    void setActiveChild(ZEBState* child) { m_activeChild = child; }

private:
    ZEBState* m_parent = nullptr;
    ZEBState* m_activeChild = nullptr;
};

class ZEBFsm {
public:
    // Exits the current state and its ancestors up to (not including) the nearest common
    // ancestor with the target, then enters down to the target and on through the
    // remembered active children below it. The deepest state entered becomes current.
    void changeState(ZEBState* target);
    ZEBState* currentState() const { return m_current; }

private:
    ZEBState* m_current = nullptr;
};
