#pragma once

// A machine assembled at run time for the engine's tests: states and transitions are added
// by name, and everything they do (entries, exits, actions, guards) is written to a log.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/mpl/vector.hpp>

#include "Base/ZEBGeneral/Source/fsm/Fsm.h"

namespace fsmtest {

using zeb::events::Event;
using zeb::events::EventPtr;
using zeb::fsm::IState;

struct Go : Event {
    Go() : Event(2, 0) {}
    explicit Go(int priority) : Event(priority, 0) {}
    ZEB_EVENT_CHAIN(Go, Event)
};
struct Jump : Event {
    Jump() : Event(2, 0) {}
    ZEB_EVENT_CHAIN(Jump, Event)
};
struct Base : Event {
    Base() : Event(2, 0) {}
    ZEB_EVENT_CHAIN(Base, Event)
};
struct Derived : Base {
    Derived() = default;
    ZEB_EVENT_CHAIN(Derived, Base)
};
// A numbered event, for ordering tests.
struct Tick : Event {
    explicit Tick(int n, int priority = 2) : Event(priority, 0), number(n) {}
    int number;
    ZEB_EVENT_CHAIN(Tick, Event)
};
struct Held : Event {
    explicit Held(int n = 0) : Event(2, 0), number(n) {}
    int number;
    ZEB_EVENT_CHAIN(Held, Event)
};
struct HeldDerived : Held {
    explicit HeldDerived(int n = 0) : Held(n) {}
    ZEB_EVENT_CHAIN(HeldDerived, Held)
};

template <class E> EventPtr make() {
    return EventPtr(new E());
}

// A fixed clock: each reading is one millisecond after the last.
class StepClock : public zeb::fsm::ITimeStampProvider {
public:
    void timeStamp(zeb::fsm::TimeStamp& out) override {
        ++readings;
        out = zeb::fsm::TimeStamp(readings * 1000, 1000000, 0);
    }
    std::uint64_t readings = 0;
};

class Machine;

class Log {
public:
    void add(const std::string& item) { m_items.push_back(item); }
    std::string str() const {
        std::string s;
        for (const auto& item : m_items) {
            if (!s.empty()) {
                s += ' ';
            }
            s += item;
        }
        return s;
    }
    void clear() { m_items.clear(); }

private:
    std::vector<std::string> m_items;
};

template <class Deferred = boost::mpl::vector0<>> class LogState : public zeb::fsm::State<Machine, Deferred> {
public:
    LogState(const char* name, Machine* pMachine) : zeb::fsm::State<Machine, Deferred>(name, pMachine) {}
    void onEntry(const Event& e) override;
    void onExit(const Event& e) override;
    std::function<void()> onEntryHook;
    std::function<void()> onExitHook;
};

using Hook = std::function<void(const Event&)>;

template <class E> class LogTransition : public zeb::fsm::ExternalTransition<E, 0, Machine> {
public:
    LogTransition(const char* name, IState* pTarget, Machine* pMachine)
        : zeb::fsm::ExternalTransition<E, 0, Machine>(name, pTarget, pMachine) {}
    void action(const E& e) override;
    Hook hook;
};

template <class E> class LogInternal : public zeb::fsm::InternalTransition<E, 0, Machine> {
public:
    LogInternal(const char* name, Machine* pMachine)
        : zeb::fsm::InternalTransition<E, 0, Machine>(name, pMachine) {}
    void action(const E& e) override;
    Hook hook;
};

// A guard element with a fixed answer that logs "?name".
class LogGuard : public zeb::fsm::detail::AbstractFsmElement<zeb::fsm::IGuard, Machine> {
public:
    LogGuard(const char* name, bool answer, Machine* pMachine)
        : zeb::fsm::detail::AbstractFsmElement<zeb::fsm::IGuard, Machine>(name, pMachine), answer(answer) {}
    bool evaluate(const Event&) override;
    bool answer;
};

class Machine : public zeb::fsm::Fsm<> {
public:
    Machine() : Fsm("TestMachine", 200, nullptr, new zeb::thread::NoLock(), &clock) {}
    explicit Machine(std::size_t traceCapacity)
        : Fsm("TestMachine", traceCapacity, nullptr, new zeb::thread::NoLock(), &clock) {}

    // Adds a state under parent (none: a top state); initial makes it the parent's initial state.
    template <class Deferred = boost::mpl::vector0<>>
    LogState<Deferred>* state(const std::string& name, const std::string& parent = "", bool initial = false) {
        auto* p = addElement(new LogState<Deferred>(name.c_str(), this));
        m_states[name] = p;
        m_builders[name] = Builder{[p](IState* s) { p->addSubState(s); },
                                   [p](zeb::fsm::IInitialTransition* t) { p->setInitialTransition(t); },
                                   [p](zeb::fsm::IExternalTransition* t) { p->addTransition(t); },
                                   [p](zeb::fsm::IInternalTransition* t) { p->addInternalTransition(t); }};
        if (!parent.empty()) {
            m_builders.at(parent).addSub(p);
            if (initial) {
                m_builders.at(parent).setInitial(
                    addElement(new zeb::fsm::InitialTransition<Machine>(p, this)));
            }
        }
        return p;
    }

    IState* operator[](const std::string& name) const { return m_states.at(name); }

    template <class E>
    LogTransition<E>* external(const std::string& from, const std::string& to, const std::string& name = "") {
        auto* t = addElement(
            new LogTransition<E>((name.empty() ? from + "->" + to : name).c_str(), m_states.at(to), this));
        m_builders.at(from).addExternal(t);
        return t;
    }
    template <class E>
    LogTransition<E>* externalTo(const std::string& from, IState* pTarget, const std::string& name) {
        auto* t = addElement(new LogTransition<E>(name.c_str(), pTarget, this));
        m_builders.at(from).addExternal(t);
        return t;
    }
    template <class E> LogInternal<E>* internal(const std::string& in, const std::string& name = "") {
        auto* t = addElement(new LogInternal<E>((name.empty() ? "(" + in + ")" : name).c_str(), this));
        m_builders.at(in).addInternal(t);
        return t;
    }

    void start(const std::string& top) {
        setTopState(m_states.at(top));
        initialize();
    }
    using Fsm::initialize;
    using Fsm::setTopState;

    std::string current() const { return zeb::fsm::detail::nameText(getCurrentState()->getName()); }

    Log log;
    StepClock clock;

private:
    struct Builder {
        std::function<void(IState*)> addSub;
        std::function<void(zeb::fsm::IInitialTransition*)> setInitial;
        std::function<void(zeb::fsm::IExternalTransition*)> addExternal;
        std::function<void(zeb::fsm::IInternalTransition*)> addInternal;
    };
    std::map<std::string, IState*> m_states;
    std::map<std::string, Builder> m_builders;
};

template <class D> void LogState<D>::onEntry(const Event&) {
    this->getContext()->log.add("+" + std::string(zeb::fsm::detail::nameText(this->getName())));
    if (onEntryHook) {
        onEntryHook();
    }
}
template <class D> void LogState<D>::onExit(const Event&) {
    this->getContext()->log.add("-" + std::string(zeb::fsm::detail::nameText(this->getName())));
    if (onExitHook) {
        onExitHook();
    }
}
template <class E> void LogTransition<E>::action(const E& e) {
    this->getContext()->log.add("*" + std::string(zeb::fsm::detail::nameText(this->getName())));
    if (hook) {
        hook(e);
    }
}
template <class E> void LogInternal<E>::action(const E& e) {
    this->getContext()->log.add("*" + std::string(zeb::fsm::detail::nameText(this->getName())));
    if (hook) {
        hook(e);
    }
}
inline bool LogGuard::evaluate(const Event&) {
    getContext()->log.add("?" + std::string(zeb::fsm::detail::nameText(getName())));
    return answer;
}

} // namespace fsmtest
