// Events per second through a machine of a few levels, with the same machine written with
// Boost.MSM beside it: Top > Outer > Mid > {A, B}. Toggle is an external transition between
// A and B with exit and entry actions and a transition action; Ping is an internal
// transition of A and B. One iteration dispatches one Toggle and one Ping.

#include <cstdint>

#include <benchmark/benchmark.h>

#include "bench/msm/MsmMachine.h"

#include "Base/ZEBGeneral/Source/time/PerformanceCounter.h"
#include "Base/ZEBGeneral/Source/fsm/Fsm.h"

namespace {

struct Counters {
    std::uint64_t entries = 0;
    std::uint64_t exits = 0;
    std::uint64_t actions = 0;
    std::uint64_t pings = 0;
};

// ---- zeb engine ------------------------------------------------------------------------

namespace zebfsm {

using zeb::events::Event;
using zeb::events::EventPtr;

struct Toggle : Event {
    Toggle() : Event(2, 0) {}
    ZEB_EVENT_CHAIN(Toggle, Event)
};
struct Ping : Event {
    Ping() : Event(2, 0) {}
    ZEB_EVENT_CHAIN(Ping, Event)
};

class Machine;

class Leaf : public zeb::fsm::State<Machine> {
public:
    Leaf(const char* name, Machine* pMachine) : zeb::fsm::State<Machine>(name, pMachine) {}
    void onEntry(const Event&) override;
    void onExit(const Event&) override;
};

class ToggleTransition : public zeb::fsm::ExternalTransition<Toggle, 0, Machine> {
public:
    using zeb::fsm::ExternalTransition<Toggle, 0, Machine>::ExternalTransition;
    void action(const Toggle&) override;
};

class PingTransition : public zeb::fsm::InternalTransition<Ping, 0, Machine> {
public:
    using zeb::fsm::InternalTransition<Ping, 0, Machine>::InternalTransition;
    void action(const Ping&) override;
};

class Machine : public zeb::fsm::Fsm<> {
public:
    Machine()
        : Fsm("Bench", 200, nullptr, new zeb::thread::NoLock(), &zeb::time::PerformanceCounter::instance()) {
        using zeb::fsm::InitialTransition;
        using zeb::fsm::State;
        auto* top = addElement(new State<Machine>("Top", this));
        auto* outer = addElement(new State<Machine>("Outer", this));
        auto* mid = addElement(new State<Machine>("Mid", this));
        auto* a = addElement(new Leaf("A", this));
        auto* b = addElement(new Leaf("B", this));
        top->addSubState(outer);
        top->setInitialTransition(addElement(new InitialTransition<Machine>(outer, this)));
        outer->addSubState(mid);
        outer->setInitialTransition(addElement(new InitialTransition<Machine>(mid, this)));
        mid->addSubState(a);
        mid->addSubState(b);
        mid->setInitialTransition(addElement(new InitialTransition<Machine>(a, this)));
        a->addTransition(addElement(new ToggleTransition("A-Toggle", b, this)));
        b->addTransition(addElement(new ToggleTransition("B-Toggle", a, this)));
        a->addInternalTransition(addElement(new PingTransition("A-Ping", this)));
        b->addInternalTransition(addElement(new PingTransition("B-Ping", this)));
        setTopState(top);
        initialize();
    }
    Counters counters;
};

void Leaf::onEntry(const Event&) {
    ++getContext()->counters.entries;
}
void Leaf::onExit(const Event&) {
    ++getContext()->counters.exits;
}
void ToggleTransition::action(const Toggle&) {
    ++getContext()->counters.actions;
}
void PingTransition::action(const Ping&) {
    ++getContext()->counters.pings;
}

} // namespace zebfsm


void setRate(benchmark::State& state, const Counters& c) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
    state.counters["transitions/s"] =
        benchmark::Counter(static_cast<double>(c.actions + c.pings), benchmark::Counter::kIsRate);
}

void BM_ZebFsm(benchmark::State& state) {
    zebfsm::Machine machine;
    const zebfsm::EventPtr toggle(new zebfsm::Toggle());
    const zebfsm::EventPtr ping(new zebfsm::Ping());
    for (auto _ : state) {
        machine.dispatch(toggle);
        machine.dispatch(ping);
    }
    if (machine.counters.actions != static_cast<std::uint64_t>(state.iterations()) ||
        machine.counters.entries != machine.counters.actions + 1) {
        state.SkipWithError("machine did not run every transition");
    }
    setRate(state, machine.counters);
}
BENCHMARK(BM_ZebFsm);

// The same with a new event object for every dispatch, as most callers send them.
void BM_ZebFsmNewEvents(benchmark::State& state) {
    zebfsm::Machine machine;
    for (auto _ : state) {
        machine.dispatch(zebfsm::EventPtr(new zebfsm::Toggle()));
        machine.dispatch(zebfsm::EventPtr(new zebfsm::Ping()));
    }
    setRate(state, machine.counters);
}
BENCHMARK(BM_ZebFsmNewEvents);

// The Boost.MSM machine lives in a C++17 unit (Boost 1.74's MSM back end is rejected by GCC 12
// in C++20 mode); it runs whole batches per call so the call itself costs nothing measurable.
void BM_BoostMsm(benchmark::State& state) {
    constexpr std::uint64_t batch = 1000;
    msmbench::MsmMachine machine;
    while (state.KeepRunningBatch(batch)) {
        machine.run(batch);
    }
    const msmbench::MsmCounters c = machine.counters();
    if (c.actions != static_cast<std::uint64_t>(state.iterations())) {
        state.SkipWithError("machine did not run every transition");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
    state.counters["transitions/s"] =
        benchmark::Counter(static_cast<double>(c.actions + c.pings), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BoostMsm);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
