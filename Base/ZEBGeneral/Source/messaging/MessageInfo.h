#pragma once

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <cstdint>

#include "Base/ZEBBasic/Source/memory/SmallObject.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageInfo.h"

namespace zeb::messaging {

// The info a message service gives every message it sends (message id, 0) or replies with
// (message id, the request's id). Services count from 1, so 0 means "no reply".
class MessageInfo : public zeb::memory::SmallObject<512>, public IMessageInfo {
public:
    MessageInfo() = default;
    MessageInfo(std::uint32_t messageId, std::uint32_t replyToId)
        : m_messageId(messageId), m_replyToId(replyToId) {}

    bool isReply() const override { return m_replyToId != 0; }
    std::uint32_t getMessageId() const override { return m_messageId; }
    std::uint32_t getReplyToId() const override { return m_replyToId; }
    bool isReplyTo(const IMessageInfo& request) const override {
        return request.getMessageId() == m_replyToId;
    }

    // The IMessageInfo base part, message id (4 bytes), reply-to id (4 bytes).
    template <class A> void serialize(A& archive, unsigned int) {
        archive& boost::serialization::base_object<IMessageInfo>(*this);
        archive& m_messageId;
        archive& m_replyToId;
    }

    static constexpr const char* kExportKey = "{6AD22AC4-A7A8-40f5-BEA1-529037BA2C1C}";

private:
    // unsigned int: four bytes on the wire whatever the platform's long.
    unsigned int m_messageId = 0;
    unsigned int m_replyToId = 0;
};

int messageInfoExportAnchor();
inline const int kMessageInfoExportAnchor = messageInfoExportAnchor();

} // namespace zeb::messaging

BOOST_CLASS_EXPORT_KEY2(zeb::messaging::MessageInfo, "{6AD22AC4-A7A8-40f5-BEA1-529037BA2C1C}")
