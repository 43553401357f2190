#pragma once

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <cstdint>

#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/kvtnet/service/Address.h"

namespace zeb::events {

// The envelope that carries an event to a dispatcher on another node: the event, the target
// node and the id under which that node's proxy factory registered the dispatcher (0: the
// node's event registry).
class DistributedDispatchEvent : public Event {
public:
    DistributedDispatchEvent() : Event(2, 0) {}
    DistributedDispatchEvent(const EventPtr& spEvent, const zeb::kvtnet::service::AddressPtr& spNode,
                             std::int32_t dispatcherId)
        : Event(2, 0), m_spEvent(spEvent), m_spNode(spNode), m_dispatcherId(dispatcherId) {}
    // Shares the carried event and the address.
    DistributedDispatchEvent(const DistributedDispatchEvent&) = default;
    ZEB_EVENT_CHAIN(DistributedDispatchEvent, Event)

    const EventPtr& event() const { return m_spEvent; }
    const zeb::kvtnet::service::AddressPtr& node() const { return m_spNode; }
    std::int32_t dispatcherId() const { return m_dispatcherId; }

    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = "{0292A26E-A864-415f-B015-25A3311029F1}";

private:
    EventPtr m_spEvent;
    zeb::kvtnet::service::AddressPtr m_spNode;
    std::int32_t m_dispatcherId = 0;
};

int distributedDispatchEventExportAnchor();
inline const int kDistributedDispatchEventExportAnchor = distributedDispatchEventExportAnchor();

} // namespace zeb::events

BOOST_CLASS_EXPORT_KEY2(zeb::events::DistributedDispatchEvent, "{0292A26E-A864-415f-B015-25A3311029F1}")
