#include <gtest/gtest.h>

#include "Base/ZEBGeneral/Source/behavior/Visitable.h"
#include "Base/ZEBGeneral/Source/event/Event.h"

namespace {

using zeb::events::Event;
using zeb::events::EventPtr;

class Tick : public Event {
public:
    ZEB_EVENT_CHAIN(Tick, Event)
};

// An event class template over a base it does not know until instantiation: the chain
// overrides must still find the visitor helper of the dependent base.
template <class Base> class Stamped : public Base {
public:
    ZEB_EVENT_CHAIN(Stamped, Base)
    int stamp = 0;
};

struct StampedVisitor : zeb::behavior::IVisitor, zeb::behavior::Visitor<const Stamped<Tick>> {
    void visit(const Stamped<Tick>& e) override { seen = e.stamp; }
    int seen = -1;
};
struct TickVisitor : zeb::behavior::IVisitor, zeb::behavior::Visitor<Tick> {
    void visit(Tick&) override { ++ticks; }
    int ticks = 0;
};

} // namespace

TEST(EventChainTemplate, ChainWorksInAClassTemplateWithADependentBase) {
    Stamped<Tick> event;
    event.stamp = 7;
    EXPECT_TRUE(event.implementsSingleInheritance());
    EXPECT_EQ(event.inheritanceDistance(typeid(Stamped<Tick>)), 0);
    EXPECT_EQ(event.inheritanceDistance(typeid(Tick)), 1);
    EXPECT_EQ(event.inheritanceDistance(typeid(Event)), 2);

    StampedVisitor exact;
    static_cast<const Event&>(event).accept(exact);
    EXPECT_EQ(exact.seen, 7);
    // A visitor of the base only is offered the base part.
    TickVisitor base;
    static_cast<Event&>(event).accept(base);
    EXPECT_EQ(base.ticks, 1);

    EventPtr copy = event.clone();
    ASSERT_NE(dynamic_cast<Stamped<Tick>*>(copy.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Stamped<Tick>*>(copy.get())->stamp, 7);
}
