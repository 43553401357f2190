#pragma once

// The base of everything the event system moves. Events come from a block pool, are
// shared through intrusive reference-counted pointers, found by handler tables through
// their single-inheritance chain, visited, cloned and serialised.

#include <atomic>
#include <boost/intrusive_ptr.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/memory/SmallObject.h"
#include "Base/ZEBBasic/Source/time/TimeStamp.h"
#include "Base/ZEBGeneral/Source/behavior/Visitable.h"
#include "Base/ZEBGeneral/Source/util/RefCountingObject.h"
#include "Base/ZEBGeneral/Source/util/TypeInfo.h"

namespace zeb::serialization {
class IOutputArchive;
class IInputArchive;
} // namespace zeb::serialization

namespace zeb::events {

// The type that means "no type".
struct Nil {};
// The shared identity of Nil.
const zeb::util::TypeInfo& nilType();

// Root of every single-inheritance chain.
class SingleInheritanceRoot {
public:
    virtual bool implementsSingleInheritance() const { return false; }
    virtual int inheritanceDistance(const zeb::util::TypeInfo&) const { return -1; }
    virtual ~SingleInheritanceRoot() = default;
};

class Event;
using EventPtr = boost::intrusive_ptr<Event>;

class Event : public SingleInheritanceRoot,
              public zeb::behavior::Visitable<void, zeb::behavior::DefaultUnknownPolicy>,
              public zeb::util::RefCountingObject<zeb::util::MultiThread>,
              public zeb::memory::SmallObject<4096> {
public:
    // Framework events use priority 2.
    explicit Event(std::int32_t priority = 2, std::int32_t eventId = 0);
    // Copies priority, id, flag, time stamp and description; the count of the copy is 0.
    Event(const Event& other);
    Event& operator=(const Event&) = delete;
    ~Event() override;

    // Chain slots; every concrete class overrides them through ZEB_EVENT_CHAIN.
    bool implementsSingleInheritance() const override;
    int inheritanceDistance(const zeb::util::TypeInfo& t) const override;
    // A copy of this event from the pool (the default pool when none), in a new pointer.
    virtual EventPtr clone(zeb::memory::IMemoryPool* pool = nullptr) const;
    virtual bool implementsClone() const;
    // The readable name of the dynamic class.
    virtual const char* typeName() const;
    virtual void setTimeStamp(const zeb::time::TimeStamp& stamp);
    virtual zeb::time::TimeStamp getTimeStamp() const;
    // Appends a description of the event; the base appends nothing.
    virtual void describe(zeb::exception::MessageBuilder& builder) const;

    void accept(zeb::behavior::IVisitor& visitor) const override;
    void accept(zeb::behavior::IVisitor& visitor) override;

    // The description, built by describe on the first call and kept. A describe that throws
    // leaves it empty.
    const char* toString() const;

    std::int32_t priority() const { return m_priority; }
    void setPriority(std::int32_t priority) { m_priority = priority; }
    std::int32_t eventId() const { return m_eventId; }
    void setEventId(std::int32_t id) { m_eventId = id; }
    bool flag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }

    // Archive form of the base part: event id (long), priority (int, between unnamed start
    // and end markers), time stamp (as an object). Derived classes write it first through
    // boost::serialization::base_object<Event> and register their base with void_cast.
    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    // The export key of the class.
    static constexpr const char* kExportKey = "{BCDE7B44-E50C-4899-8D79-28626ADFCA93}";

private:
    std::int32_t m_priority;
    std::int32_t m_eventId;
    bool m_flag = false;
    zeb::time::TimeStamp m_timeStamp;
    mutable std::string m_description;
    mutable std::atomic<bool> m_described{false};
};

// Intrusive pointer hooks.
void addEventRef(Event* event);
void releaseEventRef(Event* event);
inline void intrusive_ptr_add_ref(Event* event) {
    addEventRef(event);
}
inline void intrusive_ptr_release(Event* event) {
    releaseEventRef(event);
}

// A class in an event chain that lacks the chain overrides.
class SingleInheritanceException : public zeb::exception::BaseException {
public:
    SingleInheritanceException(const char* file, int line, const zeb::util::TypeInfo& type);
    void describe(zeb::exception::MessageBuilder& builder) const override;
    const zeb::util::TypeInfo& type() const { return m_type; }

private:
    zeb::util::TypeInfo m_type;
};

// Finds the nearest proper base class of an event among the candidates.
class SingleInheritanceLookup {
public:
    // The candidate with the smallest positive distance (the first of equals), or nilType().
    // Throws SingleInheritanceException when the event's class lacks the chain overrides.
    static zeb::util::TypeInfo lookup(const std::vector<zeb::util::TypeInfo>& candidates, const Event& event);
};

// Type vector helpers.
void appendUnique(std::vector<zeb::util::TypeInfo>& types, const zeb::util::TypeInfo& type);
void resetTypes(std::vector<zeb::util::TypeInfo>& types);
void destroyTypes(std::vector<zeb::util::TypeInfo>& types);

} // namespace zeb::events

BOOST_CLASS_EXPORT_KEY2(zeb::events::Event, "{BCDE7B44-E50C-4899-8D79-28626ADFCA93}")

// The chain overrides of an event class: its place in the single-inheritance chain, its
// clone and its visitor acceptance. Put it in the public part of every concrete class.
#define IMPLEMENT_SINGLE_INHERITANCE_CHAIN(Class, Parent)                                                    \
    bool implementsSingleInheritance() const override {                                                      \
        return typeid(*this) == typeid(Class);                                                               \
    }                                                                                                        \
    int inheritanceDistance(const ::zeb::util::TypeInfo& t) const override {                                 \
        if (t == ::zeb::util::TypeInfo(typeid(Class))) {                                                     \
            return 0;                                                                                        \
        }                                                                                                    \
        const int d = Parent::inheritanceDistance(t);                                                        \
        return d >= 0 ? d + 1 : -1;                                                                          \
    }                                                                                                        \
    ::zeb::events::EventPtr clone(::zeb::memory::IMemoryPool* pool = nullptr) const override {               \
        return ::zeb::events::EventPtr(new (pool) Class(*this));                                             \
    }                                                                                                        \
    bool implementsClone() const override {                                                                  \
        return typeid(*this) == typeid(Class);                                                               \
    }                                                                                                        \
    void accept(::zeb::behavior::IVisitor& visitor) const override {                                         \
        if (!this->template tryVisit<const Class>(*this, visitor)) {                                         \
            Parent::accept(visitor);                                                                         \
        }                                                                                                    \
    }                                                                                                        \
    void accept(::zeb::behavior::IVisitor& visitor) override {                                               \
        if (!this->template tryVisit<Class>(*this, visitor)) {                                               \
            Parent::accept(visitor);                                                                         \
        }                                                                                                    \
    }
#define ZEB_EVENT_CHAIN(Class, Parent) IMPLEMENT_SINGLE_INHERITANCE_CHAIN(Class, Parent)
