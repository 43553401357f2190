// Top > Outer > Mid > {A, B}: Toggle moves between A and B with exit, action and entry;
// Ping is an internal transition of A and B. The same shape as the framework machine.
#include "bench/msm/MsmMachine.h"

#include <boost/msm/back/state_machine.hpp>
#include <boost/msm/front/state_machine_def.hpp>

namespace msmbench {
namespace {

namespace msm = boost::msm;
namespace mpl = boost::mpl;

struct Toggle {};
struct Ping {};

thread_local MsmCounters* g_counters = nullptr;

struct Leaf : msm::front::state<> {
    template <class E, class F> void on_entry(const E&, F&) { ++g_counters->entries; }
    template <class E, class F> void on_exit(const E&, F&) { ++g_counters->exits; }
};
struct A : Leaf {};
struct B : Leaf {};

struct MidDef : msm::front::state_machine_def<MidDef> {
    using initial_state = A;
    void toggle(const Toggle&) { ++g_counters->actions; }
    void ping(const Ping&) { ++g_counters->pings; }
    struct transition_table
        : mpl::vector<a_row<A, Toggle, B, &MidDef::toggle>, a_row<B, Toggle, A, &MidDef::toggle>,
                      a_irow<A, Ping, &MidDef::ping>, a_irow<B, Ping, &MidDef::ping>> {};
};
using Mid = msm::back::state_machine<MidDef>;

struct OuterDef : msm::front::state_machine_def<OuterDef> {
    using initial_state = Mid;
    struct transition_table : mpl::vector<> {};
};
using Outer = msm::back::state_machine<OuterDef>;

struct TopDef : msm::front::state_machine_def<TopDef> {
    using initial_state = Outer;
    struct transition_table : mpl::vector<> {};
};
using Machine = msm::back::state_machine<TopDef>;

} // namespace

struct MsmMachine::Impl {
    MsmCounters counters;
    Machine machine;
};

MsmMachine::MsmMachine() : m_impl(std::make_unique<Impl>()) {
    g_counters = &m_impl->counters;
    m_impl->machine.start();
}

MsmMachine::~MsmMachine() = default;

void MsmMachine::run(std::uint64_t count) {
    g_counters = &m_impl->counters;
    for (std::uint64_t i = 0; i < count; ++i) {
        m_impl->machine.process_event(Toggle());
        m_impl->machine.process_event(Ping());
    }
}

MsmCounters MsmMachine::counters() const { return m_impl->counters; }

} // namespace msmbench
