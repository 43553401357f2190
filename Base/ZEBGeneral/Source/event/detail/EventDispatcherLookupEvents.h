#pragma once

// The synchronous lookup of a process's dispatcher on another node.

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <memory>

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/event/ISynchronousCall.h"

namespace zeb::events::detail {

class EventDispatcherRequestEvent : public Event {
public:
    // Used only when loading: own node, instance 0, process id -3.
    EventDispatcherRequestEvent() : Event(2, 0), m_process(-3) {}
    explicit EventDispatcherRequestEvent(const ProcessIdent& process) : Event(2, 0), m_process(process) {}
    EventDispatcherRequestEvent(const EventDispatcherRequestEvent&) = default;
    ZEB_EVENT_CHAIN(EventDispatcherRequestEvent, Event)
    const ProcessIdent& processIdent() const { return m_process; }

    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = "{D9C03A53-93A3-48e6-9863-E52204696AC0}";

private:
    ProcessIdent m_process;
};

class EventDispatcherReplyEvent : public Event {
public:
    EventDispatcherReplyEvent() : Event(2, 0) {}
    explicit EventDispatcherReplyEvent(const std::shared_ptr<IEventDispatcher>& spDispatcher)
        : Event(2, 0), m_spDispatcher(spDispatcher) {}
    EventDispatcherReplyEvent(const EventDispatcherReplyEvent&) = default;
    ZEB_EVENT_CHAIN(EventDispatcherReplyEvent, Event)
    const std::shared_ptr<IEventDispatcher>& dispatcher() const { return m_spDispatcher; }

    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = "{AB821C42-3526-4475-AB1E-B20B860A2F05}";

private:
    std::shared_ptr<IEventDispatcher> m_spDispatcher;
};

using EventDispatcherRequestEventD = RequestEventD<EventDispatcherRequestEvent>;
using EventDispatcherReplyEventD = ReplyEventD<EventDispatcherReplyEvent>;

int eventDispatcherLookupEventsExportAnchor();
inline const int kEventDispatcherLookupEventsExportAnchor = eventDispatcherLookupEventsExportAnchor();

} // namespace zeb::events::detail

BOOST_CLASS_EXPORT_KEY2(zeb::events::detail::EventDispatcherRequestEvent,
                        "{D9C03A53-93A3-48e6-9863-E52204696AC0}")
BOOST_CLASS_EXPORT_KEY2(zeb::events::detail::EventDispatcherReplyEvent,
                        "{AB821C42-3526-4475-AB1E-B20B860A2F05}")
BOOST_CLASS_EXPORT_KEY2(zeb::events::detail::EventDispatcherRequestEventD,
                        "{E504ED07-2A9B-4834-8E8D-63E41CC60FA8}")
BOOST_CLASS_EXPORT_KEY2(zeb::events::detail::EventDispatcherReplyEventD,
                        "{9E64DE05-3AC4-4a1e-B4F6-9F52588A4653}")
