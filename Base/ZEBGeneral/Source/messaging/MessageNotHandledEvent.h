#pragma once

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>

#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageService.h"

namespace zeb::messaging {

// Tells a sending context which of its messages nobody handled (by its header) and where
// (by the receiving context's end point).
class MessageNotHandledEvent : public zeb::events::Event {
public:
    MessageNotHandledEvent() : Event(2, 0) {}
    MessageNotHandledEvent(const MessageInfoPtr& spInfo, const MessageEndPointPtr& spReceiver)
        : Event(2, 0), m_spInfo(spInfo), m_spReceiverEndPoint(spReceiver) {}
    MessageNotHandledEvent(const MessageNotHandledEvent&) = default;
    ZEB_EVENT_CHAIN(MessageNotHandledEvent, zeb::events::Event)

    const MessageInfoPtr& getInfo() const { return m_spInfo; }
    const MessageEndPointPtr& getReceiverEndPoint() const { return m_spReceiverEndPoint; }

    // The Event part, info, receiver end point.
    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = "{F91D25BC-CE39-4286-A9FE-2EFBB80BDEFF}";

private:
    MessageInfoPtr m_spInfo;
    MessageEndPointPtr m_spReceiverEndPoint;
};

int messageNotHandledEventExportAnchor();
inline const int kMessageNotHandledEventExportAnchor = messageNotHandledEventExportAnchor();

} // namespace zeb::messaging

BOOST_CLASS_EXPORT_KEY2(zeb::messaging::MessageNotHandledEvent, "{F91D25BC-CE39-4286-A9FE-2EFBB80BDEFF}")
