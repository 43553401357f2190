#include "Base/ZEBGeneral/Source/event/Event.h"

#include <climits>
#include <mutex>

#include "Base/ZEBBasic/Source/serialization/IInputArchive.h"
#include "Base/ZEBBasic/Source/serialization/IOutputArchive.h"

namespace zeb::events {

namespace {
// Guards the first filling of description caches. Shared by all events: contention only
// arises on first toString calls.
std::mutex& describeLock() {
    static std::mutex* lock = new std::mutex();
    return *lock;
}
} // namespace

const zeb::util::TypeInfo& nilType() {
    static const zeb::util::TypeInfo* nil = new zeb::util::TypeInfo(typeid(Nil));
    return *nil;
}

Event::Event(std::int32_t priority, std::int32_t eventId) : m_priority(priority), m_eventId(eventId) {}

Event::Event(const Event& other)
    : SingleInheritanceRoot(other), zeb::behavior::Visitable<void, zeb::behavior::DefaultUnknownPolicy>(
                                        other),
      zeb::util::RefCountingObject<zeb::util::MultiThread>(other), zeb::memory::SmallObject<4096>(other),
      m_priority(other.m_priority), m_eventId(other.m_eventId), m_flag(other.m_flag),
      m_timeStamp(other.m_timeStamp) {
    if (other.m_described.load(std::memory_order_acquire)) {
        m_description = other.m_description;
        m_described.store(true, std::memory_order_release);
    }
}

Event::~Event() = default;

bool Event::implementsSingleInheritance() const {
    return typeid(*this) == typeid(Event);
}

int Event::inheritanceDistance(const zeb::util::TypeInfo& t) const {
    return t == zeb::util::TypeInfo(typeid(Event)) ? 0 : -1;
}

EventPtr Event::clone(zeb::memory::IMemoryPool* pool) const {
    return EventPtr(new (pool) Event(*this));
}

bool Event::implementsClone() const {
    return typeid(*this) == typeid(Event);
}

const char* Event::typeName() const {
    return zeb::util::TypeInfo(typeid(*this)).name();
}

void Event::setTimeStamp(const zeb::time::TimeStamp& stamp) {
    m_timeStamp = stamp;
}

zeb::time::TimeStamp Event::getTimeStamp() const {
    return m_timeStamp;
}

void Event::describe(zeb::exception::MessageBuilder& /*builder*/) const {}

void Event::accept(zeb::behavior::IVisitor& visitor) const {
    if (!tryVisit<const Event>(*this, visitor)) {
        zeb::behavior::DefaultUnknownPolicy::onUnknown(*this, visitor);
    }
}

void Event::accept(zeb::behavior::IVisitor& visitor) {
    if (!tryVisit<Event>(*this, visitor)) {
        zeb::behavior::DefaultUnknownPolicy::onUnknown(*this, visitor);
    }
}

const char* Event::toString() const {
    if (!m_described.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(describeLock());
        if (!m_described.load(std::memory_order_relaxed)) {
            try {
                zeb::exception::MessageBuilder builder(100);
                describe(builder);
                m_description = builder.toString();
                m_described.store(true, std::memory_order_release);
            } catch (...) {
                // The description stays empty; a later call tries again.
                return "";
            }
        }
    }
    return m_description.c_str();
}

void Event::save(zeb::serialization::IOutputArchive& archive, unsigned int /*version*/) const {
    archive.end_preamble();
    const long id = m_eventId;
    archive << id;
    archive.save_start(nullptr);
    const int priority = m_priority;
    archive << priority;
    archive.save_end(nullptr);
    archive << m_timeStamp;
}

void Event::load(zeb::serialization::IInputArchive& archive, unsigned int /*version*/) {
    long id = 0;
    archive >> id;
    archive.load_start(nullptr);
    int priority = 0;
    archive >> priority;
    archive.load_end(nullptr);
    zeb::time::TimeStamp stamp;
    archive >> stamp;
    m_eventId = static_cast<std::int32_t>(id);
    m_priority = priority;
    m_timeStamp = stamp;
}

void addEventRef(Event* event) {
    event->addRef();
}

void releaseEventRef(Event* event) {
    // Only the thread whose decrement reaches zero deletes.
    if (event->releaseRef() == 0) {
        delete event;
    }
}

SingleInheritanceException::SingleInheritanceException(const char* file, int line,
                                                       const zeb::util::TypeInfo& type)
    : BaseException(file, line, ""), m_type(type) {}

void SingleInheritanceException::describe(zeb::exception::MessageBuilder& builder) const {
    BaseException::describe(builder);
    builder << " Type '" << m_type.name()
            << "' does not implement the single inheritance concept. See macro "
               "IMPLEMENT_SINGLE_INHERITANCE_CHAIN.";
}

zeb::util::TypeInfo SingleInheritanceLookup::lookup(const std::vector<zeb::util::TypeInfo>& candidates,
                                                    const Event& event) {
    if (!event.implementsSingleInheritance()) {
        throw SingleInheritanceException(__FILE__, __LINE__, zeb::util::TypeInfo(typeid(event)));
    }
    const zeb::util::TypeInfo* best = nullptr;
    int bestDistance = INT_MAX;
    for (const auto& candidate : candidates) {
        const int d = event.inheritanceDistance(candidate);
        if (d > 0 && d < bestDistance) {
            best = &candidate;
            bestDistance = d;
        }
    }
    return best != nullptr ? *best : nilType();
}

void appendUnique(std::vector<zeb::util::TypeInfo>& types, const zeb::util::TypeInfo& type) {
    for (const auto& t : types) {
        if (t == type) {
            return;
        }
    }
    types.push_back(type);
}

void resetTypes(std::vector<zeb::util::TypeInfo>& types) {
    types.clear();
}

void destroyTypes(std::vector<zeb::util::TypeInfo>& types) {
    std::vector<zeb::util::TypeInfo>().swap(types);
}

} // namespace zeb::events

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::events::Event)
