#pragma once

// A stand-in system event registry that records what it is asked, and the factory that
// makes it, for the tests of the registry proxy and of the dead-thread report.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/event/IEventRegistry.h"

namespace registryfakes {

// Keeps every event dispatched to it.
class RecordingDispatcher : public zeb::events::IEventDispatcher {
public:
    void dispatch(const zeb::events::EventPtr& spEvent) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(spEvent);
        m_changed.notify_all();
    }
    bool waitForCount(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_events.size() >= count; });
    }
    std::vector<zeb::events::EventPtr> events() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<zeb::events::EventPtr> m_events;
};

// Logs each call as text; the dispatcher queries log too and answer with its own dispatcher.
class FakeRegistry : public zeb::events::IEventRegistry {
public:
    void subscribe(const zeb::events::IEventSubscription* s, zeb::events::IEventDispatcher*) override {
        add("subscribe " + name(s));
    }
    void subscribeAllModules(const zeb::events::IRemoteEventSubscription* s,
                             zeb::events::IEventDispatcher*) override {
        add("subscribeAllModules " + name(s));
    }
    void unsubscribe(const zeb::events::IEventSubscription* s) override { add("unsubscribe " + name(s)); }
    zeb::events::IEventDispatcher* getProcessDispatcher(const ProcessIdent&) override {
        add("getProcessDispatcher");
        return &own;
    }
    zeb::events::IEventDispatcher* getAddressDispatcher(const zeb::events::AddressPtr&) override {
        add("getAddressDispatcher");
        return &own;
    }
    zeb::events::IEventDispatcher* getNodeDispatcher(std::int32_t) override {
        add("getNodeDispatcher");
        return &own;
    }
    zeb::events::IEventDispatcher* getOwnDispatcher() override {
        add("getOwnDispatcher");
        return &own;
    }
    zeb::events::IEventDispatcher* getDistributedDispatcher() override {
        add("getDistributedDispatcher");
        return &own;
    }
    void addRepublishFilter(zeb::events::IRepublishFilter*) override { add("addRepublishFilter"); }

    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

    // Names for the subscription pointers the tests use.
    std::vector<const void*> known;
    RecordingDispatcher own;

private:
    std::string name(const void* p) {
        for (std::size_t i = 0; i < known.size(); ++i) {
            if (known[i] == p) {
                return std::to_string(i);
            }
        }
        return "?";
    }
    void add(const std::string& call) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(call);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

// Makes one FakeRegistry and remembers it.
class FakeRegistryFactory : public zeb::events::IEventRegistryFactory {
public:
    zeb::events::IEventRegistry* create() override {
        auto* registry = new FakeRegistry();
        registry->known = known;
        created = registry;
        return registry;
    }
    // Read by the test while the registry is created on another thread.
    std::atomic<FakeRegistry*> created{nullptr};
    std::vector<const void*> known;
};

} // namespace registryfakes
