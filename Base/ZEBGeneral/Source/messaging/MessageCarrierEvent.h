#pragma once

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>

#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageService.h"

namespace zeb::messaging {

// One message on its way into the receiving context's queue: the message, its header and
// the end point of the sending context. Sender and receiver share the message object.
class MessageCarrierEvent : public zeb::events::Event {
public:
    MessageCarrierEvent() : Event(2, 0) {}
    MessageCarrierEvent(MessagePtr spMessage, MessageInfoPtr spInfo, const MessageEndPointPtr& spSender)
        : Event(2, 0), m_spSenderEndPoint(spSender), m_spMessage(std::move(spMessage)),
          m_spInfo(std::move(spInfo)) {}
    MessageCarrierEvent(const MessageCarrierEvent&) = default;
    ZEB_EVENT_CHAIN(MessageCarrierEvent, zeb::events::Event)

    MessagePtr getMessage() const { return m_spMessage; }
    MessageInfoPtr getInfo() const { return m_spInfo; }
    const MessageEndPointPtr& getSenderEndPoint() const { return m_spSenderEndPoint; }

    // The Event part, then message, info and sender end point (in that order, not the order
    // of the members), each as a shared pointer.
    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = "{C95BFC24-77AE-4cf1-B4EF-B511BF2BC4D7}";

private:
    MessageEndPointPtr m_spSenderEndPoint;
    MessagePtr m_spMessage;
    MessageInfoPtr m_spInfo;
};

int messageCarrierEventExportAnchor();
inline const int kMessageCarrierEventExportAnchor = messageCarrierEventExportAnchor();

} // namespace zeb::messaging

BOOST_CLASS_EXPORT_KEY2(zeb::messaging::MessageCarrierEvent, "{C95BFC24-77AE-4cf1-B4EF-B511BF2BC4D7}")
