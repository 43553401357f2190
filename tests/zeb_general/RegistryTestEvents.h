#pragma once

// Events, a recording handler table and a subscriber context for the tests of the event
// registry, its subscriptions and its distribution between nodes.

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Base/ZEBGeneral/Source/activecxt/ActiveContext.h"
#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/event/EventHandler.h"
#include "tests/support/OsShellForTests.h"

namespace registrytest {

class TestBaseEvent : public zeb::events::Event {
public:
    TestBaseEvent() = default;
    explicit TestBaseEvent(int value) : m_value(value) {}
    ZEB_EVENT_CHAIN(TestBaseEvent, zeb::events::Event)
    int value() const { return m_value; }
    template <class A> void serialize(A& archive, unsigned int) {
        archive& boost::serialization::base_object<zeb::events::Event>(*this);
        archive& m_value;
    }
    static constexpr const char* kExportKey = "{5a0d3f0e-1111-4c1e-9a11-000000000001}";

private:
    int m_value = 0;
};

class TestDerivedEvent : public TestBaseEvent {
public:
    TestDerivedEvent() = default;
    explicit TestDerivedEvent(int value) : TestBaseEvent(value) {}
    ZEB_EVENT_CHAIN(TestDerivedEvent, TestBaseEvent)
    template <class A> void serialize(A& archive, unsigned int) {
        archive& boost::serialization::base_object<TestBaseEvent>(*this);
    }
    static constexpr const char* kExportKey = "{5a0d3f0e-1111-4c1e-9a11-000000000002}";
};

// Derives from the derived event; no handler is written for it.
class TestLeafEvent : public TestDerivedEvent {
public:
    TestLeafEvent() = default;
    explicit TestLeafEvent(int value) : TestDerivedEvent(value) {}
    ZEB_EVENT_CHAIN(TestLeafEvent, TestDerivedEvent)
    template <class A> void serialize(A& archive, unsigned int) {
        archive& boost::serialization::base_object<TestDerivedEvent>(*this);
    }
    static constexpr const char* kExportKey = "{5a0d3f0e-1111-4c1e-9a11-000000000003}";
};

class TestOtherEvent : public zeb::events::Event {
public:
    TestOtherEvent() = default;
    explicit TestOtherEvent(int value) : m_value(value) {}
    ZEB_EVENT_CHAIN(TestOtherEvent, zeb::events::Event)
    int value() const { return m_value; }
    template <class A> void serialize(A& archive, unsigned int) {
        archive& boost::serialization::base_object<zeb::events::Event>(*this);
        archive& m_value;
    }
    static constexpr const char* kExportKey = "{5a0d3f0e-1111-4c1e-9a11-000000000004}";

private:
    int m_value = 0;
};

// Availability events of the kind the start-up's republish filters keep.
class EvTestAvailable : public TestBaseEvent {
public:
    explicit EvTestAvailable(int value) : TestBaseEvent(value) {}
    ZEB_EVENT_CHAIN(EvTestAvailable, TestBaseEvent)
};
class EvTestUnavailable : public TestBaseEvent {
public:
    explicit EvTestUnavailable(int value) : TestBaseEvent(value) {}
    ZEB_EVENT_CHAIN(EvTestUnavailable, TestBaseEvent)
};

// Records (handler, value) pairs as the subscriber's context handles them.
class Recorder
    : public zeb::events::EventHandler<zeb::util::TypeList<TestBaseEvent, TestDerivedEvent, TestOtherEvent>> {
public:
    void handle(const TestBaseEvent& e) override { record("base", e.value()); }
    void handle(const TestDerivedEvent& e) override { record("derived", e.value()); }
    void handle(const TestOtherEvent& e) override { record("other", e.value()); }

    bool waitFor(std::size_t count, int timeoutMs = 5000) {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return m_seen.size() >= count; });
    }
    std::vector<std::pair<std::string, int>> seen() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_seen;
    }
    std::vector<int> values() {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<int> out;
        for (const auto& s : m_seen) {
            out.push_back(s.second);
        }
        return out;
    }

private:
    void record(const char* name, int value) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_seen.emplace_back(name, value);
        }
        m_changed.notify_all();
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::pair<std::string, int>> m_seen;
};

// An active context whose handler table is a Recorder.
class Subscriber : private zeb::test::OsShellReady {
public:
    explicit Subscriber(zeb::events::IEventRegistry* pRegistry, const char* name = "Subscriber")
        : context(name, ProcessIdent(), 20) {
        context.eventService().setEventRegistry(pRegistry);
        context.getEventService()->addHandler(&recorder);
        context.start();
        zeb::test::startCreatedThreads();
    }
    ~Subscriber() { context.eventService().stop(5000); }
    zeb::events::IEventService* service() { return context.getEventService(); }
    void drain() {
        context.getEventService()->dispatchAndWait(zeb::events::EventPtr(new zeb::events::Event()));
    }

    Recorder recorder;
    zeb::activecxt::ActiveContext context;
};

int registryTestEventsAnchor();
inline const int kRegistryTestEventsAnchor = registryTestEventsAnchor();

} // namespace registrytest

BOOST_CLASS_EXPORT_KEY2(registrytest::TestBaseEvent, "{5a0d3f0e-1111-4c1e-9a11-000000000001}")
BOOST_CLASS_EXPORT_KEY2(registrytest::TestDerivedEvent, "{5a0d3f0e-1111-4c1e-9a11-000000000002}")
BOOST_CLASS_EXPORT_KEY2(registrytest::TestLeafEvent, "{5a0d3f0e-1111-4c1e-9a11-000000000003}")
BOOST_CLASS_EXPORT_KEY2(registrytest::TestOtherEvent, "{5a0d3f0e-1111-4c1e-9a11-000000000004}")
