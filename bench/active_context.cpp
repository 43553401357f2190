// Active contexts: how late a 10 ms periodic timer fires (median and 99th percentile of the
// lateness of each tick against the previous one plus the period), and how long an event
// dispatched from another thread takes to reach the context's handler.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBGeneral/Source/BaseProcessTable.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveContext.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/time/ITimerService.h"

namespace {

using Clock = std::chrono::steady_clock;

class Tick : public zeb::time::TimeEvent {
public:
    Tick() = default;
    Tick(const Tick&) = default;
    ZEB_EVENT_CHAIN(Tick, zeb::time::TimeEvent)
};

class Stamped : public zeb::events::Event {
public:
    explicit Stamped(Clock::time_point sent) : sent(sent) {}
    Stamped(const Stamped&) = default;
    ZEB_EVENT_CHAIN(Stamped, zeb::events::Event)
    Clock::time_point sent;
};

// Collects arrival times and wakes the benchmark's thread when it has enough.
class Collector : public zeb::time::ITimeEventHandler,
                  public zeb::events::EventHandler<zeb::util::TypeList<Stamped>> {
public:
    bool handle(const zeb::time::TimeEvent&) override {
        record(Clock::now());
        return true;
    }
    void handle(const Stamped& e) override {
        const auto now = Clock::now();
        std::lock_guard<std::mutex> lock(m_lock);
        m_latencies.push_back(std::chrono::duration<double, std::micro>(now - e.sent).count());
        m_changed.notify_all();
    }
    using zeb::events::EventHandler<zeb::util::TypeList<Stamped>>::handle;

    void record(Clock::time_point t) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_ticks.push_back(t);
        m_changed.notify_all();
    }
    bool waitTicks(std::size_t n) {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_ticks.size() >= n; });
    }
    bool waitLatencies(std::size_t n) {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_latencies.size() >= n; });
    }
    std::vector<Clock::time_point> ticks() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_ticks;
    }
    std::vector<double> latencies() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_latencies;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Clock::time_point> m_ticks;
    std::vector<double> m_latencies;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// One context for the whole program, as in a node.
struct BenchContext {
    BenchContext() {
        osShellInit("ACBENCH", false);
        registerBaseProcessIds();
        constexpr std::int32_t kPid = -5900;
        if (!ProcessMap::instance()->isKnown(kPid, 0)) {
            ProcessMap::instance()->add(ProcessMapEntry(kPid, 0, "BenchContext"));
        }
        context = new zeb::activecxt::ActiveContext("BenchContext", ProcessIdent(kPid), 30);
        context->getEventService()->addHandler(&collector);
        context->timerService()->addHandler(&collector);
        context->start();
        oshStartAllProcesses();
    }
    static BenchContext& instance() {
        static BenchContext* p = new BenchContext();
        return *p;
    }
    zeb::activecxt::ActiveContext* context;
    Collector collector;
};

void BM_PeriodicTimerLateness(benchmark::State& state) {
    BenchContext& bench = BenchContext::instance();
    constexpr int kPeriodMs = 10;
    const std::size_t ticks = static_cast<std::size_t>(state.range(0));
    std::vector<double> lateness;
    for (auto _ : state) {
        const std::size_t before = bench.collector.ticks().size();
        zeb::time::TimeEventPtr spTick(new Tick());
        const auto scheduled = Clock::now();
        bench.context->timerService()->schedulePeriodic(spTick, kPeriodMs);
        bench.collector.waitTicks(before + ticks);
        bench.context->timerService()->cancel(spTick);
        const auto all = bench.collector.ticks();
        auto previous = scheduled;
        for (std::size_t i = before; i < before + ticks && i < all.size(); ++i) {
            const double late =
                std::chrono::duration<double, std::milli>(all[i] - previous).count() - kPeriodMs;
            lateness.push_back(late);
            previous = all[i];
        }
    }
    state.counters["median_late_ms"] = percentile(lateness, 0.5);
    state.counters["p99_late_ms"] = percentile(lateness, 0.99);
    state.counters["ticks"] = static_cast<double>(lateness.size());
}
BENCHMARK(BM_PeriodicTimerLateness)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ForeignDispatchLatency(benchmark::State& state) {
    BenchContext& bench = BenchContext::instance();
    std::size_t n = bench.collector.latencies().size();
    for (auto _ : state) {
        bench.context->getEventService()->dispatch(zeb::events::EventPtr(new Stamped(Clock::now())));
        bench.collector.waitLatencies(++n);
    }
    const auto all = bench.collector.latencies();
    state.counters["median_us"] = percentile(all, 0.5);
    state.counters["p99_us"] = percentile(all, 0.99);
}
BENCHMARK(BM_ForeignDispatchLatency)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
