#include "Base/ZEBGeneral/Source/event/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/void_cast.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Base/ZEBBasic/Source/serialization/BinaryInputArchive.h"
#include "Base/ZEBBasic/Source/serialization/BinaryOutputArchive.h"

namespace eventtest {

using zeb::events::Event;

std::atomic<int> g_destroyed{0};

class C : public Event {
public:
    C() : Event(3, 11) {}
    ZEB_EVENT_CHAIN(C, Event)
    ~C() override { ++g_destroyed; }
    int payload = 0;

    template <class A> void serialize(A& ar, unsigned) {
        boost::serialization::void_cast_register<C, Event>();
        ar& boost::serialization::base_object<Event>(*this);
        ar& payload;
    }
};

class D : public C {
public:
    ZEB_EVENT_CHAIN(D, C)
    void describe(zeb::exception::MessageBuilder& b) const override {
        ++describeCalls;
        if (failDescribe) {
            throw std::runtime_error("no words");
        }
        b << "D event " << payload;
    }
    mutable std::atomic<int> describeCalls{0};
    bool failDescribe = false;
    D() = default;
    D(const D& other) : C(other), failDescribe(other.failDescribe) {}
};

// Derives without the chain overrides.
class Forgetful : public C {};

struct Unrelated {};

} // namespace eventtest

BOOST_CLASS_EXPORT_GUID(eventtest::C, "{5D1C7A42-0F61-4E8B-9F0A-7B6C2D3E4F51}")

namespace {

using eventtest::C;
using eventtest::D;
using zeb::events::Event;
using zeb::events::EventPtr;
using zeb::events::SingleInheritanceLookup;
using zeb::util::TypeInfo;

TEST(EventTest, DefaultEvent) {
    EventPtr e(new Event());
    EXPECT_EQ(2, e->priority());
    EXPECT_EQ(0, e->eventId());
    EXPECT_FALSE(e->flag());
    EXPECT_EQ(zeb::time::TimeStamp(), e->getTimeStamp());
    EXPECT_TRUE(e->implementsSingleInheritance());
    EXPECT_TRUE(e->implementsClone());
    EXPECT_EQ(0, e->inheritanceDistance(typeid(Event)));
    EXPECT_EQ(-1, e->inheritanceDistance(typeid(C)));
    EXPECT_STREQ("", e->toString());
    EXPECT_EQ(1, e->refCount());
}

TEST(EventTest, InheritanceDistancesAlongTheChain) {
    EventPtr d(new D());
    struct Case {
        TypeInfo type;
        int distance;
    };
    const Case cases[] = {{typeid(D), 0},
                          {typeid(C), 1},
                          {typeid(Event), 2},
                          {typeid(eventtest::Unrelated), -1},
                          {TypeInfo(), -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.distance, d->inheritanceDistance(c.type)) << c.type.name();
    }
    EXPECT_TRUE(d->implementsSingleInheritance());
    EXPECT_STREQ("eventtest::D", d->typeName());
}

TEST(EventTest, LookupFindsTheNearestProperBase) {
    EventPtr d(new D());
    using V = std::vector<TypeInfo>;
    struct Case {
        const char* name;
        V candidates;
        TypeInfo expected;
    };
    const std::vector<Case> cases{
        {"nearest wins", V{typeid(Event), typeid(C)}, typeid(C)},
        {"only the root", V{typeid(Event)}, typeid(Event)},
        {"own class never", V{typeid(D)}, zeb::events::nilType()},
        {"empty", V{}, zeb::events::nilType()},
        {"first of equals", V{typeid(C), typeid(Event), typeid(C)}, typeid(C)},
        {"unrelated skipped", V{typeid(eventtest::Unrelated), typeid(Event)}, typeid(Event)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, SingleInheritanceLookup::lookup(c.candidates, *d)) << c.name;
    }
    EXPECT_EQ(TypeInfo(typeid(zeb::events::Nil)), zeb::events::nilType());
}

TEST(EventTest, AClassWithoutTheChainIsRefused) {
    EventPtr f(new eventtest::Forgetful());
    EXPECT_FALSE(f->implementsSingleInheritance());
    EXPECT_FALSE(f->implementsClone());
    try {
        SingleInheritanceLookup::lookup({typeid(Event)}, *f);
        FAIL() << "no exception";
    } catch (const zeb::events::SingleInheritanceException& e) {
        const std::string text = e.what();
        EXPECT_NE(std::string::npos, text.find(" Type 'eventtest::Forgetful' does not implement the "
                                               "single inheritance concept. See macro "
                                               "IMPLEMENT_SINGLE_INHERITANCE_CHAIN."))
            << text;
        EXPECT_EQ(TypeInfo(typeid(eventtest::Forgetful)), e.type());
    }
}

TEST(EventTest, CloneCopiesFieldsIntoANewPointer) {
    EventPtr original(new D());
    original->setTimeStamp(zeb::time::TimeStamp(1234, 1000, 99));
    original->setFlag(true);
    static_cast<D&>(*original).payload = 5;
    EventPtr copy = original->clone();
    ASSERT_NE(original.get(), copy.get());
    EXPECT_EQ(typeid(D), typeid(*copy));
    EXPECT_EQ(3, copy->priority());
    EXPECT_EQ(11, copy->eventId());
    EXPECT_TRUE(copy->flag());
    EXPECT_EQ(original->getTimeStamp(), copy->getTimeStamp());
    EXPECT_EQ(5, static_cast<D&>(*copy).payload);
    EXPECT_EQ(1, copy->refCount());
    EXPECT_EQ(1, original->refCount());
}

// Counts blocks taken from it.
class CountingPool : public zeb::memory::IMemoryPool {
public:
    void* allocate(std::size_t size) override {
        ++taken;
        return inner.allocate(size);
    }
    void deallocate(void* block) override {
        ++given;
        inner.deallocate(block);
    }
    zeb::memory::BoostMemoryPool<4096> inner;
    int taken = 0;
    int given = 0;
};

TEST(EventTest, CloneIntoAGivenPool) {
    CountingPool pool;
    EventPtr original(new C());
    {
        EventPtr copy = original->clone(&pool);
        EXPECT_EQ(1, pool.taken);
    }
    EXPECT_EQ(1, pool.given);
}

struct CVisitor : zeb::behavior::IVisitor, zeb::behavior::Visitor<const C> {
    void visit(const C& c) override { seen.push_back(c.typeName()); }
    std::vector<std::string> seen;
};
struct EventVisitor : zeb::behavior::IVisitor, zeb::behavior::Visitor<Event> {
    void visit(Event& e) override { seen.push_back(e.typeName()); }
    std::vector<std::string> seen;
};
struct NoVisitor : zeb::behavior::IVisitor {};

TEST(EventTest, VisitorsSeeTheNearestFormTheyHandle) {
    EventPtr d(new D());
    EventPtr e(new Event());
    CVisitor cv;
    static_cast<const Event&>(*d).accept(cv);
    static_cast<const Event&>(*e).accept(cv); // not a C: nothing
    EXPECT_EQ((std::vector<std::string>{"eventtest::D"}), cv.seen);

    EventVisitor ev;
    d->accept(ev);
    e->accept(ev);
    static_cast<const Event&>(*e).accept(ev); // only the non-const form is handled
    EXPECT_EQ((std::vector<std::string>{"eventtest::D", "zeb::events::Event"}), ev.seen);

    NoVisitor none;
    d->accept(none);
}

TEST(EventTest, DescriptionIsBuiltOnceAndFailuresLeaveItEmpty) {
    EventPtr p(new D());
    auto& d = static_cast<D&>(*p);
    d.payload = 4;
    EXPECT_STREQ("D event 4", d.toString());
    d.payload = 9;
    EXPECT_STREQ("D event 4", d.toString()); // kept
    EXPECT_EQ(1, d.describeCalls);

    EventPtr q(new D());
    auto& failing = static_cast<D&>(*q);
    failing.failDescribe = true;
    EXPECT_STREQ("", failing.toString());
    failing.failDescribe = false;
    EXPECT_STREQ("D event 0", failing.toString());
}

TEST(EventTest, ConcurrentFirstDescriptionsAgree) {
    EventPtr p(new D());
    static_cast<D&>(*p).payload = 77;
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            if (std::string(p->toString()) != "D event 77") {
                ++wrong;
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(0, wrong);
    EXPECT_EQ(1, static_cast<D&>(*p).describeCalls);
}

TEST(EventTest, ConcurrentReleasesDestroyExactlyOnce) {
    for (int round = 0; round < 200; ++round) {
        const int before = eventtest::g_destroyed;
        EventPtr shared(new C());
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([copy = shared]() mutable {
                for (int i = 0; i < 100; ++i) {
                    EventPtr again = copy;
                    again.reset();
                }
                copy.reset();
            });
        }
        shared.reset();
        for (auto& t : threads) {
            t.join();
        }
        ASSERT_EQ(before + 1, eventtest::g_destroyed) << "round " << round;
    }
}

TEST(EventTest, CopiesStartWithoutReferences) {
    zeb::util::RefCountingObject<zeb::util::SingleThread> a;
    a.addRef();
    a.addRef();
    zeb::util::RefCountingObject<zeb::util::SingleThread> b(a);
    EXPECT_EQ(2, a.refCount());
    EXPECT_EQ(0, b.refCount());
    b = a;
    EXPECT_EQ(0, b.refCount());
    EXPECT_EQ(1, a.releaseRef());
}

TEST(EventTest, TypeInfoIdentityAndOrder) {
    EXPECT_EQ(TypeInfo(typeid(void)), TypeInfo());
    const TypeInfo a(typeid(int));
    const TypeInfo b(typeid(double));
    EXPECT_NE(a, b);
    EXPECT_TRUE((a < b) != (b < a));
    EXPECT_STREQ("int", a.name());
    EXPECT_THROW(TypeInfo(static_cast<const std::type_info*>(nullptr)), zeb::assert::AssertNotNullFailure);
    TypeInfo c;
    EXPECT_THROW(c.setType(nullptr), zeb::assert::AssertNotNullFailure);
    c.setType(&typeid(int));
    EXPECT_EQ(a, c);

    std::vector<TypeInfo> types;
    zeb::events::appendUnique(types, a);
    zeb::events::appendUnique(types, b);
    zeb::events::appendUnique(types, a);
    EXPECT_EQ(2u, types.size());
    zeb::events::resetTypes(types);
    EXPECT_TRUE(types.empty());
}

TEST(EventTest, ArchiveRoundTripThroughABasePointer) {
    std::ostringstream out;
    {
        zeb::serialization::BinaryOutputArchive ar(out, 3);
        zeb::serialization::IOutputArchive& ia = ar;
        C c;
        c.payload = 42;
        c.setTimeStamp(zeb::time::TimeStamp(777, 1000, 5));
        const Event* p = &c;
        ia << p;
    }
    const std::string bytes = out.str();
    EXPECT_NE(std::string::npos, bytes.find("{5D1C7A42-0F61-4E8B-9F0A-7B6C2D3E4F51}"));

    std::istringstream in(bytes);
    zeb::serialization::BinaryInputArchive ar(in, 3);
    zeb::serialization::IInputArchive& ia = ar;
    Event* loaded = nullptr;
    ia >> loaded;
    ASSERT_NE(nullptr, loaded);
    EventPtr hold(loaded);
    ASSERT_EQ(typeid(C), typeid(*loaded));
    EXPECT_EQ(11, loaded->eventId());
    EXPECT_EQ(3, loaded->priority());
    EXPECT_EQ(zeb::time::TimeStamp(777, 1000, 5), loaded->getTimeStamp());
    EXPECT_EQ(42, static_cast<C*>(loaded)->payload);
}

} // namespace
