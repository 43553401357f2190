#pragma once

#include <memory>

#include "Base/ZEBGeneral/Source/messaging/IMessage.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageEndPoint.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageInfo.h"

namespace zeb::messaging {

using MessagePtr = std::shared_ptr<IMessage>;
using MessageInfoPtr = std::shared_ptr<IMessageInfo>;
using MessageEndPointPtr = std::shared_ptr<IMessageEndPoint>;

// Receives the messages that reach a context.
class IMessageHandler {
public:
    virtual ~IMessageHandler() = default;
    // True when it took the message.
    virtual bool handle(const MessagePtr& spMessage, const MessageInfoPtr& spInfo,
                        const MessageEndPointPtr& spSender) = 0;
};

// The message side of an active context. send and reply only in the context's thread.
class IMessageService {
public:
    virtual ~IMessageService() = default;
    // A reply handler, when given, receives the reply that answers this message.
    virtual MessageInfoPtr send(const MessagePtr& spMessage, const MessageEndPointPtr& spDestination,
                                IMessageHandler* pReplyHandler) = 0;
    virtual MessageInfoPtr reply(const MessagePtr& spMessage, const IMessageInfo& request,
                                 const MessageEndPointPtr& spDestination) = 0;
    virtual MessageEndPointPtr endPoint() = 0;
    virtual void addMessageHandler(IMessageHandler* h) = 0;
    virtual void removeMessageHandler(IMessageHandler* h) = 0;

    // Sends a copy of the message (made by M's own allocation, the message pool for pooled
    // messages), so that the caller may keep or reuse its object.
    template <class M>
    MessageInfoPtr sendMessageCopy(const M& message, const MessageEndPointPtr& spDestination,
                                   IMessageHandler* pReplyHandler) {
        MessagePtr spCopy(new M(message));
        return send(spCopy, spDestination, pReplyHandler);
    }
};

} // namespace zeb::messaging
