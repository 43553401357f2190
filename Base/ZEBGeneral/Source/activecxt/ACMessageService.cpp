#include "Base/ZEBGeneral/Source/activecxt/ACMessageService.h"

#include <algorithm>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/IEventService.h"
#include "Base/ZEBGeneral/Source/messaging/MessageInfo.h"
#include "Base/ZEBGeneral/Source/thread/IThread.h"

namespace zeb::activecxt::detail {

using zeb::messaging::IMessageHandler;
using zeb::messaging::MessageEndPointPtr;
using zeb::messaging::MessageInfoPtr;
using zeb::messaging::MessagePtr;

ACMessageService::ACMessageService(zeb::thread::IThread* pThread, zeb::events::IEventService* pEventService,
                                   MessageEndPointPtr spOwnEndPoint, std::size_t maxPendingReplies)
    : m_spOwnEndPoint(std::move(spOwnEndPoint)), m_pEventService(pEventService), m_pThread(pThread),
      m_maxPendingReplies(maxPendingReplies == 0 ? 1 : maxPendingReplies) {
    zeb::assert::assertNotNull(pThread, "pThread", __FILE__, __LINE__);
    zeb::assert::assertNotNull(pEventService, "pEventService", __FILE__, __LINE__);
    m_pEventService->addHandler(this);
}

ACMessageService::~ACMessageService() = default;

void ACMessageService::checkThread(const char* text, int line) const {
    if (!m_pThread->isCurrentThread()) {
        throw zeb::exception::NotSupportedOperationException(__FILE__, line, text);
    }
}

MessageInfoPtr ACMessageService::send(const MessagePtr& spMessage, const MessageEndPointPtr& spDestination,
                                      IMessageHandler* pReplyHandler) {
    checkThread("ACMessageService::send only allowed to be invoked from owning thread", __LINE__);
    zeb::assert::assertNotNull(spDestination.get(), "spDestination", __FILE__, __LINE__);
    const std::int32_t id = m_nextMessageId++;
    MessageInfoPtr spInfo(new zeb::messaging::MessageInfo(static_cast<std::uint32_t>(id), 0));
    spDestination->deliver(spMessage, spInfo, m_spOwnEndPoint);
    if (pReplyHandler != nullptr) {
        m_pendingReplies[id] = pReplyHandler;
        while (m_pendingReplies.size() > m_maxPendingReplies) {
            // The oldest request has waited longest; its late reply, should it come after all,
            // goes to the ordinary handlers like any reply nobody waits for.
            ++m_droppedPendingReplies;
            ZEB_ASSERT_FORMAT("Reply to message %d no longer awaited",
                              static_cast<int>(m_pendingReplies.begin()->first));
            m_pendingReplies.erase(m_pendingReplies.begin());
        }
    }
    return spInfo;
}

MessageInfoPtr ACMessageService::reply(const MessagePtr& spMessage,
                                       const zeb::messaging::IMessageInfo& request,
                                       const MessageEndPointPtr& spDestination) {
    checkThread("ACMessageService::reply only allowed to be invoked from owning thread", __LINE__);
    zeb::assert::assertNotNull(spDestination.get(), "spDestination", __FILE__, __LINE__);
    const std::int32_t id = m_nextMessageId++;
    MessageInfoPtr spInfo(
        new zeb::messaging::MessageInfo(static_cast<std::uint32_t>(id), request.getMessageId()));
    spDestination->deliver(spMessage, spInfo, m_spOwnEndPoint);
    return spInfo;
}

void ACMessageService::addMessageHandler(IMessageHandler* h) {
    m_handlers.push_back(h);
}

void ACMessageService::removeMessageHandler(IMessageHandler* h) {
    auto it = std::find(m_handlers.begin(), m_handlers.end(), h);
    if (it != m_handlers.end()) {
        m_handlers.erase(it);
    }
}

void ACMessageService::handle(const zeb::messaging::MessageCarrierEvent& event) {
    const MessagePtr spMessage = event.getMessage();
    const MessageInfoPtr spInfo = event.getInfo();
    const MessageEndPointPtr& spSender = event.getSenderEndPoint();
    if (spInfo && spInfo->isReply()) {
        auto it = m_pendingReplies.find(static_cast<std::int32_t>(spInfo->getReplyToId()));
        if (it != m_pendingReplies.end()) {
            IMessageHandler* pHandler = it->second;
            m_pendingReplies.erase(it);
            if (pHandler->handle(spMessage, spInfo, spSender)) {
                return;
            }
        }
    }
    bool handled = false;
    // A copy: a handler may add or remove handlers while it runs.
    const std::vector<IMessageHandler*> handlers = m_handlers;
    for (IMessageHandler* h : handlers) {
        if (h->handle(spMessage, spInfo, spSender)) {
            handled = true;
        }
    }
    if (!handled && spSender) {
        spSender->notifyNotHandled(spInfo, m_spOwnEndPoint);
    }
}

} // namespace zeb::activecxt::detail
