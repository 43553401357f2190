#include "Base/ZEBGeneral/Source/event/MapDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/ZEBGeneral/Source/event/EventHandler.h"

namespace mapdispatchertest {

using zeb::events::Event;
using zeb::util::TypeInfo;

class A : public Event {
public:
    ZEB_EVENT_CHAIN(A, Event)
};
class B : public A {
public:
    ZEB_EVENT_CHAIN(B, A)
};
class C : public B {
public:
    ZEB_EVENT_CHAIN(C, B)
};
class X : public Event {
public:
    ZEB_EVENT_CHAIN(X, Event)
};
// Lacks the chain overrides.
class Forgetful : public A {};

// Claims two unrelated classes as parents at the same distance.
class P : public Event {
public:
    ZEB_EVENT_CHAIN(P, Event)
};
class Q : public Event {
public:
    ZEB_EVENT_CHAIN(Q, Event)
};
class TwinBase : public Event {
public:
    ZEB_EVENT_CHAIN(TwinBase, Event)
};
class Twin : public TwinBase {
public:
    bool implementsSingleInheritance() const override { return true; }
    int inheritanceDistance(const TypeInfo& t) const override {
        if (t == TypeInfo(typeid(Twin))) {
            return 0;
        }
        return (t == TypeInfo(typeid(P)) || t == TypeInfo(typeid(Q))) ? 1 : -1;
    }
};

// The standard lookup, counted.
struct CountingLookup {
    static int calls;
    static TypeInfo lookup(const std::vector<TypeInfo>& candidates, const Event& event) {
        ++calls;
        return zeb::events::SingleInheritanceLookup::lookup(candidates, event);
    }
};
int CountingLookup::calls = 0;

using Dispatcher = zeb::events::MapDispatcher<zeb::util::StaticCaster, CountingLookup>;

// Records which handler ran, by name.
template <class E> class Recorder : public zeb::events::Handler<E> {
public:
    Recorder(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void handle(const E&) override { m_log.push_back(m_name); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class MapDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { CountingLookup::calls = 0; }

    // The name of the handler that ran for the event, or "" when none did.
    template <class E> std::string dispatch(const E& event) {
        m_log.clear();
        const bool ran = m_dispatcher.dispatch(event);
        EXPECT_EQ(ran, !m_log.empty());
        return m_log.empty() ? std::string() : m_log.back();
    }

    std::vector<std::string> m_log;
    Recorder<A> m_a{m_log, "A"};
    Recorder<B> m_b{m_log, "B"};
    Recorder<Event> m_event{m_log, "Event"};
    Recorder<X> m_x{m_log, "X"};
    Recorder<P> m_p{m_log, "P"};
    Recorder<Q> m_q{m_log, "Q"};
    Dispatcher m_dispatcher;
};

TEST_F(MapDispatcherTest, ChoosesOwnClassThenNearestRegisteredBase) {
    m_dispatcher.addHandler<A>(&m_a);
    m_dispatcher.addHandler<B>(&m_b);
    EXPECT_EQ("A", dispatch(A()));
    EXPECT_EQ("B", dispatch(B())); // own handler although its base A has one too
    EXPECT_EQ("B", dispatch(C())); // B at distance 1 beats A at distance 2
    EXPECT_EQ("", dispatch(X()));
    EXPECT_EQ("", dispatch(Event()));
}

TEST_F(MapDispatcherTest, EqualDistancesGoToTheTypeRegisteredFirst) {
    m_dispatcher.addHandler<Q>(&m_q);
    m_dispatcher.addHandler<P>(&m_p);
    EXPECT_EQ("Q", dispatch(Twin()));

    Dispatcher other;
    other.addHandler<P>(&m_p);
    other.addHandler<Q>(&m_q);
    m_log.clear();
    EXPECT_TRUE(other.dispatch(Twin()));
    EXPECT_EQ("P", m_log.back());
}

TEST_F(MapDispatcherTest, MissIsCachedAndAnsweredWithoutNewLookup) {
    m_dispatcher.addHandler<A>(&m_a);
    EXPECT_EQ("", dispatch(X()));
    EXPECT_EQ(1, CountingLookup::calls);
    EXPECT_TRUE(m_dispatcher.isNegativeCached(typeid(X)));
    EXPECT_EQ("", dispatch(X()));
    EXPECT_EQ(1, CountingLookup::calls);

    // A resolution is looked up once as well, and cached under the derived class.
    EXPECT_EQ("A", dispatch(C()));
    EXPECT_EQ("A", dispatch(C()));
    EXPECT_EQ(2, CountingLookup::calls);
    EXPECT_TRUE(m_dispatcher.hasEntry(typeid(C)));
    // The cached class does not become an explicit type.
    EXPECT_EQ(std::vector<TypeInfo>{TypeInfo(typeid(A))}, m_dispatcher.explicitTypes());
}

TEST_F(MapDispatcherTest, CachesOutliveLaterRegistrations) {
    m_dispatcher.addHandler<A>(&m_a);
    EXPECT_EQ("A", dispatch(C()));
    EXPECT_EQ("", dispatch(X()));

    // A closer base added later does not change the cached resolution of C ...
    m_dispatcher.addHandler<B>(&m_b);
    EXPECT_EQ("A", dispatch(C()));
    EXPECT_EQ("B", dispatch(B()));
    // ... and a handler for a base of a negative-cached class does not revive it ...
    m_dispatcher.addHandler<Event>(&m_event);
    EXPECT_EQ("", dispatch(X()));
    EXPECT_EQ("Event", dispatch(P()));
    // ... only a handler for the exact class does.
    m_dispatcher.addHandler<X>(&m_x);
    EXPECT_FALSE(m_dispatcher.isNegativeCached(typeid(X)));
    EXPECT_EQ("X", dispatch(X()));
}

TEST_F(MapDispatcherTest, FirstRegistrationOfATypeStays) {
    Recorder<A> second(m_log, "A2");
    EXPECT_TRUE(m_dispatcher.addHandler<A>(&m_a));
    EXPECT_FALSE(m_dispatcher.addHandler<A>(&second));
    EXPECT_EQ("A", dispatch(A()));
    EXPECT_EQ(1u, m_dispatcher.explicitTypes().size());
}

TEST_F(MapDispatcherTest, CanHandleCachesButCallsNothing) {
    m_dispatcher.addHandler<A>(&m_a);
    EXPECT_TRUE(m_dispatcher.canHandle(C()));
    EXPECT_FALSE(m_dispatcher.canHandle(X()));
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(m_dispatcher.hasEntry(typeid(C)));
    EXPECT_TRUE(m_dispatcher.isNegativeCached(typeid(X)));
    EXPECT_EQ("", dispatch(X()));
    EXPECT_EQ(2, CountingLookup::calls);
}

TEST_F(MapDispatcherTest, ClassOutsideTheChainThrowsOnceThenIsRejected) {
    m_dispatcher.addHandler<Event>(&m_event);
    try {
        m_dispatcher.dispatch(Forgetful());
        FAIL() << "no exception";
    } catch (const zeb::events::SingleInheritanceException& e) {
        EXPECT_NE(std::string::npos,
                  std::string(e.what()).find("' does not implement the single inheritance concept. See macro "
                                             "IMPLEMENT_SINGLE_INHERITANCE_CHAIN."));
    }
    EXPECT_FALSE(m_dispatcher.dispatch(Forgetful()));
    EXPECT_FALSE(m_dispatcher.canHandle(Forgetful()));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(MapDispatcherTest, NullHandlerIsAnAssertionFailure) {
    try {
        m_dispatcher.addHandler<A>(static_cast<zeb::events::Handler<A>*>(nullptr));
        FAIL() << "no exception";
    } catch (const zeb::assert::AssertNotNullFailure& e) {
        EXPECT_EQ("h", e.variableName());
    }
    EXPECT_TRUE(m_dispatcher.explicitTypes().empty());
}

// A component with a handler table over three classes.
class Component : public zeb::events::EventHandler<zeb::util::TypeList<B, A, X>> {
public:
    void handle(const A&) override { log.push_back("A"); }
    void handle(const B&) override { log.push_back("B"); }
    void handle(const X&) override { log.push_back("X"); }
    std::vector<std::string> log;
};

TEST(EventHandlerTest, RoutesThroughTheTableInListOrder) {
    Component component;
    zeb::events::IEventHandler& handler = component;
    EXPECT_EQ((std::vector<TypeInfo>{typeid(B), typeid(A), typeid(X)}),
              component.dispatcher().explicitTypes());
    EXPECT_TRUE(handler.handle(C()));
    EXPECT_TRUE(handler.handle(A()));
    EXPECT_TRUE(handler.handle(X()));
    EXPECT_FALSE(handler.handle(P()));
    EXPECT_EQ((std::vector<std::string>{"B", "A", "X"}), component.log);
    EXPECT_FALSE(component.canHandle(Q()));
    EXPECT_TRUE(component.canHandle(B()));
}

} // namespace mapdispatchertest
