// Publish-to-delivery of the node's event registry: an event published on the registry's own
// dispatcher reaches a subscriber's context through the registry context (and is offered to
// the republisher on the way, as in the running node).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBGeneral/Source/activecxt/ActiveContext.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherRegistry.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "Base/ZEBGeneral/Source/event/EventRegistry.h"
#include "Base/ZEBGeneral/Source/event/EventRepublisher.h"
#include "Base/ZEBGeneral/Source/ZEBStopWatch.h"
#include "Base/ZEBGeneral/Source/event/EventSubscription.h"
#include "Base/ZEBGeneral/Source/event/TimeBoundRepublishFilter.h"
#include "Base/ZEBGeneral/Source/event/detail/SystemEventRegistryProxy.h"

namespace {

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class StampedEvent : public zeb::events::Event {
public:
    explicit StampedEvent(std::int64_t stamp) : m_stamp(stamp) {}
    ZEB_EVENT_CHAIN(StampedEvent, zeb::events::Event)
    std::int64_t stamp() const { return m_stamp; }

private:
    std::int64_t m_stamp;
};

class LatencyRecorder : public zeb::events::EventHandler<zeb::util::TypeList<StampedEvent>> {
public:
    void handle(const StampedEvent& e) override {
        const std::int64_t latency = nowNs() - e.stamp();
        const std::uint64_t n = delivered.load(std::memory_order_relaxed);
        if (n < latencies.size()) {
            latencies[n] = latency;
        }
        lastDeliveryNs.store(nowNs(), std::memory_order_relaxed);
        delivered.store(n + 1, std::memory_order_release);
    }
    void reset(std::size_t capacity) {
        latencies.assign(capacity, 0);
        delivered.store(0);
    }
    std::vector<std::int64_t> latencies;
    std::atomic<std::uint64_t> delivered{0};
    std::atomic<std::int64_t> lastDeliveryNs{0};
};

// One node's registry with one subscriber, built once for all runs.
struct Node {
    Node()
        : registryContext("EventRegistryContext", ProcessIdent(), 50, 65536, 700),
          republishContext("EventRepublishContext", ProcessIdent(), 35),
          subscriberContext("Subscriber", ProcessIdent(), 40), factory(1, registryContext.getEventService()) {
        auto* pService = registryContext.getEventService();
        republisher =
            std::make_shared<zeb::events::EventRepublisher>(pService, republishContext.getEventService());
        registry = std::make_unique<zeb::events::EventRegistry>(
            pService, republisher, &factory,
            std::make_shared<zeb::events::detail::RemoteEventDispatcherProviderProxy>(), &dispatcherRegistry,
            nullptr, zeb::events::HwModuleList{1}, 1);
        subscriberContext.eventService().setEventRegistry(registry.get());
        subscriberContext.getEventService()->addHandler(&recorder);
        registryContext.start();
        republishContext.start();
        subscriberContext.start();
        oshStartAllProcesses();
        subscriberContext.getEventService()->subscribe(&subscription);
        // The subscription is the republisher's until its (empty) replay is done.
        for (int i = 0; i < 3; ++i) {
            registryContext.getEventService()->dispatchAndWait(
                zeb::events::EventPtr(new zeb::events::Event()));
            republishContext.getEventService()->dispatchAndWait(
                zeb::events::EventPtr(new zeb::events::Event()));
        }
    }

    static Node& instance() {
        static Node* node = [] {
            oshSetQuiet(true);
            osShellInit("benchnode", false);
            return new Node();
        }();
        return *node;
    }

    zeb::activecxt::ActiveContext registryContext;
    zeb::activecxt::ActiveContext republishContext;
    zeb::activecxt::ActiveContext subscriberContext;
    zeb::events::EventDispatcherProxyFactory factory;
    zeb::events::EventDispatcherRegistry dispatcherRegistry;
    std::shared_ptr<zeb::events::EventRepublisher> republisher;
    std::unique_ptr<zeb::events::EventRegistry> registry;
    zeb::events::SingleEventSubscription<StampedEvent> subscription;
    LatencyRecorder recorder;
};

std::int64_t percentile(std::vector<std::int64_t> values, double p) {
    if (values.empty()) {
        return 0;
    }
    const auto k = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

bool waitDelivered(LatencyRecorder& recorder, std::uint64_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (recorder.delivered.load(std::memory_order_acquire) < count) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        cpuRelax();
    }
    return true;
}

// Events published back to back, at most a window of them on their way at once (the registry
// context's queue holds 700); events per second from the first publication to the last
// delivery, and the latencies of the events under that load.
void BM_PublishToDeliveryThroughput(benchmark::State& state) {
    Node& node = Node::instance();
    const auto batch = static_cast<std::size_t>(state.range(0));
    const auto window = static_cast<std::size_t>(state.range(1));
    zeb::events::IEventDispatcher* pOwn = node.registry->getOwnDispatcher();
    double totalSeconds = 0;
    double best = 0;
    std::size_t totalEvents = 0;
    std::vector<std::int64_t> latencies;
    for (auto _ : state) {
        node.recorder.reset(batch);
        const std::int64_t started = nowNs();
        for (std::size_t i = 0; i < batch; ++i) {
            while (i - node.recorder.delivered.load(std::memory_order_acquire) >= window) {
                cpuRelax();
            }
            pOwn->dispatch(zeb::events::EventPtr(new StampedEvent(nowNs())));
        }
        if (!waitDelivered(node.recorder, batch)) {
            state.SkipWithError("events were lost");
            return;
        }
        const double seconds = static_cast<double>(node.recorder.lastDeliveryNs.load() - started) / 1e9;
        totalSeconds += seconds;
        best = std::max(best, static_cast<double>(batch) / seconds);
        totalEvents += batch;
        latencies.insert(latencies.end(), node.recorder.latencies.begin(), node.recorder.latencies.end());
        state.SetIterationTime(seconds);
    }
    const double eventsPerSecond = static_cast<double>(totalEvents) / totalSeconds;
    state.counters["events_per_s"] = eventsPerSecond;
    // The best run: the machine is shared, and a context thread that loses its processor
    // stalls the whole chain.
    state.counters["best_events_per_s"] = best;
    state.counters["p50_us"] = static_cast<double>(percentile(latencies, 0.5)) / 1000.0;
    state.counters["p99_us"] = static_cast<double>(percentile(latencies, 0.99)) / 1000.0;
}
BENCHMARK(BM_PublishToDeliveryThroughput)
    ->Args({200000, 64})
    ->Args({200000, 512})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// One event at a time: the latency of a publication on an idle registry.
void BM_PublishToDeliveryLatency(benchmark::State& state) {
    Node& node = Node::instance();
    const auto count = static_cast<std::size_t>(state.range(0));
    zeb::events::IEventDispatcher* pOwn = node.registry->getOwnDispatcher();
    std::vector<std::int64_t> latencies;
    for (auto _ : state) {
        node.recorder.reset(count);
        for (std::size_t i = 0; i < count; ++i) {
            pOwn->dispatch(zeb::events::EventPtr(new StampedEvent(nowNs())));
            if (!waitDelivered(node.recorder, i + 1)) {
                state.SkipWithError("event was lost");
                return;
            }
        }
        latencies = node.recorder.latencies;
    }
    state.counters["p50_us"] = static_cast<double>(percentile(latencies, 0.5)) / 1000.0;
    state.counters["p99_us"] = static_cast<double>(percentile(latencies, 0.99)) / 1000.0;
}
BENCHMARK(BM_PublishToDeliveryLatency)->Arg(20000)->Iterations(3)->Unit(benchmark::kMillisecond);

class EvOtherAvailable : public zeb::events::Event {
public:
    ZEB_EVENT_CHAIN(EvOtherAvailable, zeb::events::Event)
};
class EvOtherUnavailable : public zeb::events::Event {
public:
    ZEB_EVENT_CHAIN(EvOtherUnavailable, zeb::events::Event)
};

// The same with the two availability filters of a node with the network switched on: every
// publication is then also offered to the republish context.
void BM_PublishToDeliveryThroughputWithFilters(benchmark::State& state) {
    static const bool installed = [] {
        Node& node = Node::instance();
        for (int i = 0; i < 2; ++i) {
            node.registry->addRepublishFilter(
                new zeb::events::TimeBoundRepublishFilter<EvOtherAvailable, EvOtherUnavailable>(
                    300, new ZEBStopWatch()));
        }
        return true;
    }();
    (void)installed;
    BM_PublishToDeliveryThroughput(state);
}
BENCHMARK(BM_PublishToDeliveryThroughputWithFilters)
    ->Args({200000, 512})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
