#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Base/ZEBGeneral/Source/event/SingleEventHandler.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageService.h"
#include "Base/ZEBGeneral/Source/messaging/MessageCarrierEvent.h"

namespace zeb::events {
class IEventService;
}
namespace zeb::thread {
class IThread;
}

namespace zeb::activecxt::detail {

// Sends messages and replies for the code of one context and hands the messages that reach
// the context to its message handlers, in the context's thread.
class ACMessageService : public zeb::messaging::IMessageService,
                         public zeb::events::SingleEventHandler<zeb::messaging::MessageCarrierEvent> {
public:
    // A reply handler waits for at most this many replies at once; beyond, the oldest waiting
    // entry is given up (reported) so that replies that never come cannot pile up.
    static constexpr std::size_t kDefaultMaxPendingReplies = 1024;

    ACMessageService(zeb::thread::IThread* pThread, zeb::events::IEventService* pEventService,
                     zeb::messaging::MessageEndPointPtr spOwnEndPoint,
                     std::size_t maxPendingReplies = kDefaultMaxPendingReplies);
    ~ACMessageService() override;
    ACMessageService(const ACMessageService&) = delete;
    ACMessageService& operator=(const ACMessageService&) = delete;

    // A null destination is refused with the assertion "spDestination"; nothing is sent.
    zeb::messaging::MessageInfoPtr send(const zeb::messaging::MessagePtr& spMessage,
                                        const zeb::messaging::MessageEndPointPtr& spDestination,
                                        zeb::messaging::IMessageHandler* pReplyHandler) override;
    zeb::messaging::MessageInfoPtr reply(const zeb::messaging::MessagePtr& spMessage,
                                         const zeb::messaging::IMessageInfo& request,
                                         const zeb::messaging::MessageEndPointPtr& spDestination) override;
    zeb::messaging::MessageEndPointPtr endPoint() override { return m_spOwnEndPoint; }
    void addMessageHandler(zeb::messaging::IMessageHandler* h) override;
    void removeMessageHandler(zeb::messaging::IMessageHandler* h) override;

    // Context thread only.
    std::size_t pendingReplyCount() const { return m_pendingReplies.size(); }
    std::int32_t nextMessageId() const { return m_nextMessageId; }
    std::int32_t droppedPendingReplies() const { return m_droppedPendingReplies; }

protected:
    void handle(const zeb::messaging::MessageCarrierEvent& event) override;

private:
    void checkThread(const char* text, int line) const;

    zeb::messaging::MessageEndPointPtr m_spOwnEndPoint;
    zeb::events::IEventService* m_pEventService;
    std::vector<zeb::messaging::IMessageHandler*> m_handlers;
    std::map<std::int32_t, zeb::messaging::IMessageHandler*> m_pendingReplies;
    std::int32_t m_nextMessageId = 1;
    zeb::thread::IThread* m_pThread;
    std::size_t m_maxPendingReplies;
    std::int32_t m_droppedPendingReplies = 0;
};

} // namespace zeb::activecxt::detail
